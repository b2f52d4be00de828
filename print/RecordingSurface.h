#pragma once
// A printer surface that keeps everything drawn on it as a list of pages. The printer's own
// surface composes the whole job this way and paints it only when the document ends, so that a
// job that fails half-way leaves nothing on paper; tests read the pages to check fonts, colours
// and positions. How texts are measured is left to the subclass.
#include "print/PrintSheet.h"
#include "print/PrinterSurface.h"

#include <QList>

struct SurfaceFont {
    QString family;
    int size = 10;
    bool bold = false;
    friend bool operator==(const SurfaceFont&, const SurfaceFont&) = default;
};

struct SurfaceItem {
    enum class Kind { Text, Line, Box, Fill };
    Kind kind = Kind::Text;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // text: top left in x1, y1
    QString text;
    SurfaceFont font;
    QRgb colour = 0xff000000;
    int penWidth = 1;
    QList<QRectF> rects; // fill: the rectangles, filled black; x1, y1, x2, y2 their bounds
};

struct SurfacePage {
    QList<SurfaceItem> items;
    double scaleWidth = 0;
};

class RecordingSurface : public PrinterSurface {
public:
    RecordingSurface();

    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void SetCurrentX(double x) override { x_ = x; }
    void SetCurrentY(double y) override { y_ = y; }
    void Print(const QString& text) override;
    void PrintLine(const QString& text) override;

    QString FontName() const override { return font_.family; }
    void SetFontName(const QString& family) override { font_.family = family; }
    int FontSize() const override { return font_.size; }
    void SetFontSize(int points) override { font_.size = points; }
    bool FontBold() const override { return font_.bold; }
    void SetFontBold(bool bold) override { font_.bold = bold; }
    QRgb ForeColor() const override { return colour_; }
    void SetForeColor(QRgb colour) override { colour_ = colour; }

    double TextWidth(const QString& text) const override { return MeasureWidth(font_, text); }
    double TextHeight(const QString& text) const override;

    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawBox(double x1, double y1, double x2, double y2) override;
    void FillRects(const QList<QRectF>& rects) override;
    void SetDrawWidth(int dots) override { penWidth_ = dots; }
    void SetScaleWidth(double units) override { pages_.last().scaleWidth = units; }

    void SetColorMode(SurfaceColorMode mode) override { colorMode_ = mode; }
    void SetPortrait() override { portrait_ = true; }
    void SetLetterPaper() override { letter_ = true; }
    int Copies() const override { return copies_; }
    void SetCopies(int copies) override { copies_ = copies; }

    int Page() const override { return static_cast<int>(pages_.size()); }
    void NewPage() override;
    void EndDoc() override { ended_ = true; }

    // What was drawn, page by page, and the job settings.
    const QList<SurfacePage>& Pages() const { return pages_; }
    SurfaceColorMode ColorMode() const { return colorMode_; }
    bool Portrait() const { return portrait_; }
    bool LetterPaper() const { return letter_; }
    bool Ended() const { return ended_; }

    // The sheet the pages are printed on (letter printable to its edges unless told), and where
    // the layout lands on it.
    const PrintSheet& Sheet() const { return sheet_; }
    void SetSheet(const PrintSheet& sheet) { sheet_ = sheet; }
    SheetPlacement Placement() const { return PrintLayout::PlaceLayout(sheet_); }

protected:
    // Width of a one-line text and the line height of a font, in twips.
    virtual double MeasureWidth(const SurfaceFont& font, const QString& text) const = 0;
    virtual double LineHeight(const SurfaceFont& font) const = 0;

private:
    void AddText(const QString& text);
    void AddShape(SurfaceItem::Kind kind, double x1, double y1, double x2, double y2);

    QList<SurfacePage> pages_;
    double x_ = 0, y_ = 0;
    SurfaceFont font_;
    QRgb colour_ = 0xff000000;
    int penWidth_ = 1;
    SurfaceColorMode colorMode_ = SurfaceColorMode::Colour;
    bool portrait_ = false, letter_ = false, ended_ = false;
    int copies_ = 1;
    PrintSheet sheet_ = PrintSheet::Letter();
};
