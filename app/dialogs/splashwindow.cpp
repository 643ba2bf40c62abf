/*
 * Shows a borderless window painted from an SVG picture, with a logo and two labels set against
 * its edges. The constructor fixes the size from the picture and then places the labels, which are
 * not moved again. showAndPaint() draws at once, so the window can appear before an event loop
 * runs.
 */
#include "app/dialogs/splashwindow.h"

#include "app/resources.h"
#include "core/messages.h"

#include "ui_splashwindow.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace {
constexpr int EdgeMargin = 5;
}

TSplashForm::TSplashForm(const QString &productVersion, const QString &copyright, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , ui(std::make_unique<Ui::TSplashForm>())
{
    // Has to come before the renderer, which loads its picture from these resources.
    initVantrelResources();
    m_background = std::make_unique<QSvgRenderer>(QStringLiteral(":/icons/splash.svg"));
    ui->setupUi(this);
    // paintEvent() covers the whole area, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ui->lblVersion->setText(Msg::SplashVersion.arg(productVersion));
    ui->lblCopyright->setText(copyright);
    setFixedSize(m_background->defaultSize());
    // Needs the final texts and window size set above, since positions are measured from the right
    // and bottom edges.
    placeLabels();
}

// Defined here, where the types held by the unique_ptr members are complete and can be deleted.
TSplashForm::~TSplashForm() = default;

QString TSplashForm::versionText() const
{
    return ui->lblVersion->text();
}

QString TSplashForm::copyrightText() const
{
    return ui->lblCopyright->text();
}

void TSplashForm::placeLabels()
{
    ui->imgLogo->adjustSize();
    // In a window 400 wide, a logo 64 wide starts at 400 - 5 - 64 = 331.
    ui->imgLogo->move(width() - EdgeMargin - ui->imgLogo->width(), EdgeMargin);

    ui->lblVersion->adjustSize();
    ui->lblVersion->move(EdgeMargin, EdgeMargin);

    ui->lblCopyright->adjustSize();
    ui->lblCopyright->move(width() - EdgeMargin - ui->lblCopyright->width(),
                           height() - EdgeMargin - ui->lblCopyright->height());
}

void TSplashForm::showAndPaint()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    show();
    raise();
    // Paints immediately, where update() would only queue the request.
    repaint();
    // Lets the window system map the window before the long work starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_background->render(&painter, rect());
}
