// Printing a control's picture: on a printer through Qt's print dialog, into a PDF file, or
// into the sink that tests put in the printer's place.

#include "platform/UiInternal.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <cstdio>
#include <cstring>

namespace tvui {
namespace {

std::function<int(const PrintJob &)> &Sink()
{
    static std::function<int(const PrintJob &)> sink;
    return sink;
}

QImage JobImage(const PrintJob &job)
{
    QImage image(job.width, job.height, QImage::Format_RGB32);
    for (int y = 0; y < job.height; ++y)
        std::memcpy(image.scanLine(y), job.bits.data() + static_cast<size_t>(y) * 4 * job.width,
                    4 * static_cast<size_t>(job.width));
    return image;
}

// One page: the picture at the top left of the printable area, fitted to it (scaling 1)
// or at 96 pixels to the inch.
bool PaintPage(QPaintDevice &device, const QImage &image, int scaling)
{
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    const QRect page = painter.viewport();
    QSizeF size = image.size();
    if (scaling)
        size.scale(page.size(), Qt::KeepAspectRatio);
    else
        size *= device.logicalDpiX() / 96.0;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(page.topLeft(), size), image);
    return painter.end();
}

// Holds back the other panels' events while a print dialog is up, as popups do.
struct ModalScope {
    ModalScope() { ++S().modalBoxes; }
    ~ModalScope() { --S().modalBoxes; }
};

}  // namespace
}  // namespace tvui

using namespace tvui;

void SetPrintSinkForTesting(std::function<int(const PrintJob &)> sink)
{
    Sink() = std::move(sink);
}

int WritePrintJobToPdf(const PrintJob &job, const std::string &path)
{
    if (job.width <= 0 || job.height <= 0
        || job.bits.size() < static_cast<size_t>(4) * job.width * job.height)
        return UIEBadAttributeValue;
    QPdfWriter writer(FromLocal(path));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Tessaview"));
    return PaintPage(writer, JobImage(job), job.scaling) ? 0 : UIEOperationFailed;
}

int PrintCtrl(int panel, int control, const char *outputFile, int scaling, int confirmDialog)
{
    if (!S().initialized)
        return UIENotInitialized;
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    const QImage image = ControlPicture(*c).convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return UIEWrongType;
    PrintJob job;
    job.panel = panel;
    job.control = control;
    job.outputFile = outputFile ? outputFile : "";
    job.scaling = scaling;
    job.confirmDialog = confirmDialog;
    job.width = image.width();
    job.height = image.height();
    job.bits.resize(static_cast<size_t>(4) * job.width * job.height);
    for (int y = 0; y < job.height; ++y)
        std::memcpy(job.bits.data() + static_cast<size_t>(y) * 4 * job.width,
                    image.constScanLine(y), 4 * static_cast<size_t>(job.width));
    if (Sink())
        return Sink()(job);
    if (!job.outputFile.empty())
        return WritePrintJobToPdf(job, job.outputFile);
    // Without a display only a test that answers the print dialog can choose a printer.
    if (HeadlessPlatform() && !(confirmDialog && DialogsCanBeAnswered())) {
        std::fprintf(stderr, "[printing] no printer on a display-less platform; nothing printed\n");
        return UIEOperationFailed;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (confirmDialog) {
        ModalScope modal;
        QPrintDialog dialog(&printer, DialogOwner());
        dialog.setWindowTitle(QStringLiteral("Print"));
        if (RunDialog(dialog) != QDialog::Accepted)
            return UIEUserCancelled;
    }
    return PaintPage(printer, image, scaling) ? 0 : UIEOperationFailed;
}
