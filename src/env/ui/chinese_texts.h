#pragma once
// Chinese for what Qt itself writes on the module's windows (the buttons of message boxes,
// file and print dialogs, the calendar of date pickers), whatever the system's language.

namespace kq {

// Loads Qt's Chinese translations into the application (once; a missing translation file
// leaves Qt's English) and makes Chinese, China the default locale of the widgets created
// from now on, so that dates read "2025年12月31日". Needs the QApplication.
void InstallChineseTexts();

}  // namespace kq
