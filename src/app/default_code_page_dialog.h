#pragma once
// "Options > Default Code Page...": the code page of files that show none.

#include "text/code_page_catalogue.h"

#include <cstdint>

class QWidget;

namespace tabrix {

class WindowDialogs;

// The code page the user chose from the catalogue, or 0 when the dialog was cancelled.
[[nodiscard]] std::uint16_t chooseDefaultCodePage(WindowDialogs& dialogs, QWidget* parent,
                                                  const TCodePageList& catalogue, std::uint16_t current);

} // namespace tabrix
