/*
 * Holds one replaceable printer setup for the whole process: install() swaps the stored function,
 * and run() calls it or, while it is empty, shows Qt's print dialog.
 */
#include "app/dialogs/printsetup.h"

#include <QPrintDialog>
#include <QPrinter>

namespace PrintSetup {

namespace {

Setup &installed()
{
    static Setup setup;
    return setup;
}

} // namespace

bool run(QPrinter &printer, QWidget *parent)
{
    if (const Setup &setup = installed())
        return setup(printer, parent);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

Setup install(Setup setup)
{
    Setup previous = std::move(installed());
    installed() = std::move(setup);
    return previous;
}

} // namespace PrintSetup
