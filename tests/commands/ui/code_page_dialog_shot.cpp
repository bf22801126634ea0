// Opens the editor on a table and the code page dialog over it as "Code Page Fill..." opens it,
// on the 21st code page, then saves a screenshot:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/tests/code_page_dialog_shot examples/utf8-lexmora.tbl shot.png

#include "app/window_shot.h"
#include "commands/ui/set_code_page_form.h"

using namespace tabrix;

int main(int argc, char** argv)
{
    return runWindowShot(argc, argv, "code_page_dialog_shot", [](TMainForm& window) {
        window.fill().SetCodePageForm->setUse(TSetCodePageForm::Use::CodePageFill);
        window.fill().SetCodePageForm->FormIndex = 20;
        window.fill().SetCodePageForm->show();
    });
}
