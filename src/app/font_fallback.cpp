#include "app/font_fallback.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace tabrix {

QStringList coverageFamilies()
{
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    const auto add = [&families](const QString& family) {
        if (!family.isEmpty() && !families.contains(family))
            families << family;
    };
    // Families of the Debian packages the editor recommends, in the order they draw tables best.
    for (const char* known : {"Noto Sans CJK JP", "WenQuanYi Micro Hei", "Droid Sans Fallback", "Noto Sans Symbols",
                              "Noto Sans Symbols2", "Symbola", "DejaVu Sans"}) {
        if (installed.contains(QString::fromLatin1(known)))
            add(QString::fromLatin1(known));
    }
    // Whatever else fontconfig says covers these scripts: the first proportional family of each.
    for (const QFontDatabase::WritingSystem system :
         {QFontDatabase::Japanese, QFontDatabase::SimplifiedChinese, QFontDatabase::TraditionalChinese,
          QFontDatabase::Korean, QFontDatabase::Symbol}) {
        for (const QString& family : QFontDatabase::families(system)) {
            if (!QFontDatabase::isFixedPitch(family)) {
                add(family);
                break;
            }
        }
    }
    return families;
}

QFont withCoverageFallbacks(const QFont& font)
{
    const QStringList fallbacks = coverageFamilies();
    QStringList families = font.families().isEmpty() ? QStringList{font.family()} : font.families();
    for (const QString& family : fallbacks) {
        if (!families.contains(family))
            families << family;
    }
    QFont covered(font);
    covered.setFamilies(families);
    // Dialogs and menus take the application's font, or the window's family by name.
    QFont::insertSubstitutions(font.family(), fallbacks);
    QFont::insertSubstitutions(QGuiApplication::font().family(), fallbacks);
    return covered;
}

} // namespace tabrix
