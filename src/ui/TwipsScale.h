#pragma once

#include <QRect>

class QPaintDevice;
class QWidget;

namespace vantrel::ui {

// Converts the layout's twips (1/1440 inch) to pixels at a device's logical resolution, so
// a window drawn at 96 dpi uses 15 twips a pixel and grows on high-resolution screens.
class TwipsScale {
public:
    TwipsScale(int dpiX, int dpiY) : m_dpiX(dpiX), m_dpiY(dpiY) {}
    static TwipsScale of(const QPaintDevice& device);

    int x(int twips) const;
    int y(int twips) const;
    QRect rect(int left, int top, int width, int height) const;
    QSize size(int width, int height) const;
    // Names a control and puts it at its place, both given in twips.
    void place(QWidget& control, const char* name, int left, int top, int width, int height) const;
    // Gives the window the narrow 8-point font its layout was drawn for, so captions fit.
    static void useLayoutFont(QWidget& window);

private:
    int m_dpiX;
    int m_dpiY;
};

} // namespace vantrel::ui
