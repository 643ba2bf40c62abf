#pragma once

#include <functional>

class QPrinter;
class QWidget;

/// How the editor's print commands set up their printer: the print dialog,
/// or a replacement that tests install to print into a file.
namespace PrintSetup {

/// Sets the printer up; false cancels the print.
using Setup = std::function<bool(QPrinter &printer, QWidget *parent)>;

/// The installed replacement, else the print dialog.
bool run(QPrinter &printer, QWidget *parent);
/// Installs a replacement (empty restores the print dialog); returns the previous one.
Setup install(Setup setup);

} // namespace PrintSetup
