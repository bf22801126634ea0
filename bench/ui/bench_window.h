#pragma once
// The main window of the widget benchmarks: shown, with its settings in a folder of its own, and
// tables of many blocks put straight into its model.

#include "app/main_window.h"
#include "document/hex.h"

#include <QTemporaryDir>

#include <memory>

namespace tabrix {

class BenchWindow {
public:
    BenchWindow()
    {
        MainFormSetup setup;
        setup.programDir = m_dir.path();
        setup.configFile = m_dir.filePath(QStringLiteral("config.ini"));
        m_form = std::make_unique<TMainForm>(std::move(setup));
        m_form->show();
    }

    TMainForm& form() { return *m_form; }
    TMainForm* operator->() { return m_form.get(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Blocks 8000**, 8001**, ..., each written by fillBlock(block number, grid); their tabs are
    // appended in one batch.
    template <typename FillBlock>
    void addBlocks(int blocks, FillBlock&& fillBlock)
    {
        m_form->document().buildTable([&](TableModel& table) {
            TArrayOfWideString captions;
            for (int b = 0; b < blocks; ++b) {
                fillBlock(b, table.grid(table.AddGrid()));
                captions.push_back(blockCaption(b));
            }
            table.AppendTabs(std::move(captions));
        });
    }

    static std::u16string blockCaption(int b) { return hexDigits(static_cast<std::uint32_t>(0x8000 + b), 4) + u"**"; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
};

} // namespace tabrix
