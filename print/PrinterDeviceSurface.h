#pragma once
// The surface of a real printer (or of the print dialog's PDF output). Texts are measured with
// the printer's own font metrics; the pages are composed first and painted with QPainter when
// the document ends, so a failure before that point sends nothing to the printer, and a
// failure while painting aborts the job.
#include "print/RecordingSurface.h"

#include <QFont>
#include <QPointF>
#include <stdexcept>

class QPrinter;
class QPainter;

// The printer could not take or finish the job.
class PrintFailure : public std::runtime_error {
public:
    explicit PrintFailure(const char* what) : std::runtime_error(what) {}
};

class PrinterDeviceSurface : public RecordingSurface {
public:
    // Takes the copies from the printer (as the print dialog left them).
    explicit PrinterDeviceSurface(QPrinter& printer);

    void EndDoc() override;

    // The Qt font for a surface font, family substitutions applied.
    static QFont DeviceFont(const SurfaceFont& font);

protected:
    double MeasureWidth(const SurfaceFont& font, const QString& text) const override;
    double LineHeight(const SurfaceFont& font) const override;

private:
    // The one place where twips and device dots meet.
    double ToDevice(double twips) const;
    double ToTwips(double dots) const;
    QPointF ToDevice(double x, double y) const { return QPointF(ToDevice(x), ToDevice(y)); }

    void ApplyJobSettings();
    void PaintPage(QPainter& painter, const SurfacePage& page) const;

    QPrinter& printer_;
};
