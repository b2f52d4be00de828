#pragma once
// The page-oriented surface the invoice is drawn on. Units are twips (1440 per inch) from the
// top left of the printable area. The surface keeps its state (position, font, text colour)
// from one call to the next, and the layout routines rely on that.
#include <QList>
#include <QRectF>
#include <QRgb>
#include <QString>

enum class SurfaceColorMode { Monochrome, Colour };

class PrinterSurface {
public:
    virtual ~PrinterSurface() = default;

    // Current position; printed text has its top left there.
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentX(double x) = 0;
    virtual void SetCurrentY(double y) = 0;

    // Continuing print: the position ends just right of the text.
    virtual void Print(const QString& text) = 0;
    // Line-ending print: y moves down one line height of the current font and x becomes 0.
    virtual void PrintLine(const QString& text) = 0;

    virtual QString FontName() const = 0;
    virtual void SetFontName(const QString& family) = 0;
    virtual int FontSize() const = 0; // points
    virtual void SetFontSize(int points) = 0;
    virtual bool FontBold() const = 0;
    virtual void SetFontBold(bool bold) = 0;

    // Text colour, in force until changed. Rules are always drawn in black.
    virtual QRgb ForeColor() const = 0;
    virtual void SetForeColor(QRgb colour) = 0;

    // Size of a text in the current font, in twips. The height of a one-line text is the line
    // height that a line-ending print advances by.
    virtual double TextWidth(const QString& text) const = 0;
    virtual double TextHeight(const QString& text) const = 0;

    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    // Outline of the rectangle with the two opposite corners.
    virtual void DrawBox(double x1, double y1, double x2, double y2) = 0;
    // Rectangles filled black, as one shape, so that rectangles that touch print without seams (the
    // modules of a payment code).
    virtual void FillRects(const QList<QRectF>& rects) = 0;
    // Pen width of the rules, in device dots.
    virtual void SetDrawWidth(int dots) = 0;
    // Declares the width of the page in position units.
    virtual void SetScaleWidth(double units) = 0;

    // Job settings, made before the first output.
    virtual void SetColorMode(SurfaceColorMode mode) = 0;
    // The layout is drawn for an upright letter page; a printer on other paper, or on paper
    // turned to landscape, fits it onto its own.
    virtual void SetPortrait() = 0;
    virtual void SetLetterPaper() = 0;
    virtual int Copies() const = 0;
    virtual void SetCopies(int copies) = 0;

    // Number of the page being drawn, 1 for the first.
    virtual int Page() const = 0;
    // Ends the current page and starts the next.
    virtual void NewPage() = 0;
    // Ends the last page and hands the job to the printer.
    virtual void EndDoc() = 0;
};
