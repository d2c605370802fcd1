/*
 * Turns layout measures into pixels with one factor per axis, and places named controls with the
 * result.
 */
#include "ui/TwipsScale.h"

#include <QPaintDevice>
#include <QWidget>

#include <cmath>

namespace vantrel::ui {
namespace {

constexpr double kTwipsPerInch = 1440.0;

// Rounds to the nearest pixel: 100 twips at 96 dpi give 6.67, so 7.
int toPixels(int twips, int dpi) {
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

} // namespace

TwipsScale TwipsScale::of(const QPaintDevice& device) {
    return TwipsScale(device.logicalDpiX(), device.logicalDpiY());
}

int TwipsScale::x(int twips) const {
    return toPixels(twips, m_dpiX);
}

int TwipsScale::y(int twips) const {
    return toPixels(twips, m_dpiY);
}

// Position and size are rounded separately, so a right edge can differ by a pixel from x(left +
// width): at 96 dpi 8 + 8 twips give 1 + 1 pixels, but 16 give 1.
QRect TwipsScale::rect(int left, int top, int width, int height) const {
    return QRect(x(left), y(top), x(width), y(height));
}

QSize TwipsScale::size(int width, int height) const {
    return QSize(x(width), y(height));
}

void TwipsScale::place(QWidget& control, const char* name, int left, int top, int width,
                       int height) const {
    control.setObjectName(QString::fromLatin1(name));
    control.setGeometry(rect(left, top, width, height));
}

void TwipsScale::useLayoutFont(QWidget& window) {
    QFont font = window.font();
    // Families are tried in order, with the window's own as the last resort.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), font.family()});
    font.setPointSize(8);
    window.setFont(font);
}

} // namespace vantrel::ui
