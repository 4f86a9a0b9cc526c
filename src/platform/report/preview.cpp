/*
 * Shows a report one page at a time in a dialog and prints it from there. Paging and zooming, by
 * button, key or combo box, end in render(), which turns the chosen zoom into dots per millimetre
 * and has the page view paint the page into an image; later paint events only copy that image.
 * go() clamps the page number, so render() can index the pages once it knows there are some.
 * Dialog and view both hold a reference to the caller's document, so its pages must stay in place
 * while the window is open.
 */
#include "platform/report/preview.h"

#include "platform/report/output.h"
#include "platform/report/paint.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv::report {

namespace {

// The page as an image at the zoom's resolution, painted by the same code as printer and PDF.
class PageView : public QWidget {
public:
    explicit PageView(const Document& d) : doc_(d) { }

    // Hides QWidget::show() by name; the view itself becomes visible along with its parent. The
    // page is painted here once per page or zoom change, so that scrolling and exposing cost no
    // more than copying an image.
    void show(int page, double dotsPerMm)
    {
        page_ = page;
        dotsPerMm_ = dotsPerMm;
        const Page& p = doc_.pages[static_cast<std::size_t>(page_)];
        const qreal ratio = devicePixelRatioF();
        // The image is sized in device pixels, the widget in logical ones. A page 210 mm wide at 4
        // dots per mm on a screen with ratio 1.5 gives an image of 1260 pixels in a widget of 840,
        // so that text stays sharp.
        image_ = QImage(
            QSize(static_cast<int>(p.width * dotsPerMm * ratio), static_cast<int>(p.height * dotsPerMm * ratio)),
            QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
        const int dpm = static_cast<int>(dotsPerMm * ratio * 1000);
        image_.setDotsPerMeterX(dpm);
        image_.setDotsPerMeterY(dpm);
        image_.fill(Qt::white);
        QPainter painter(&image_);
        paintPage(painter, p, dotsPerMm * ratio);
        painter.end();
        setFixedSize(static_cast<int>(p.width * dotsPerMm), static_cast<int>(p.height * dotsPerMm));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), image_);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        // A one pixel pen draws the right and bottom edge just outside the rectangle it is given;
        // one pixel less keeps the grey frame within the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const Document& doc_;
    QImage image_;
    int page_ = 0;
    double dotsPerMm_ = 4;
};

class PreviewDialog : public QDialog {
public:
    PreviewDialog(const Document& d, QWidget* parent) : QDialog(parent), doc_(d)
    {
        setWindowTitle(d.title.isEmpty() ? QStringLiteral("Afdrukvoorbeeld")
                                         : QStringLiteral("Afdrukvoorbeeld - ") + d.title);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(8, 6, 8, 6);
        const auto button = [&](const QString& text, const QString& tip, auto slot) {
            auto* b = new QToolButton(this);
            b->setText(text);
            b->setToolTip(tip);
            b->setAutoRaise(true);
            connect(b, &QToolButton::clicked, this, slot);
            bar->addWidget(b);
            return b;
        };
        button(QStringLiteral("|<"), QStringLiteral("Eerste pagina (Home)"), [this] { go(0); });
        button(QStringLiteral("<"), QStringLiteral("Vorige pagina (PgUp)"), [this] { go(page_ - 1); });
        pageLabel_ = new QLabel(this);
        pageLabel_->setMinimumWidth(120);
        pageLabel_->setAlignment(Qt::AlignCenter);
        bar->addWidget(pageLabel_);
        button(QStringLiteral(">"), QStringLiteral("Volgende pagina (PgDn)"), [this] { go(page_ + 1); });
        button(QStringLiteral(">|"), QStringLiteral("Laatste pagina (End)"), [this] { go(pageCount() - 1); });
        bar->addSpacing(16);
        zoom_ = new QComboBox(this);
        // The item data carries the zoom: 0 fits the whole page, -1 fits the width, a positive
        // number is a percentage. render() and resizeEvent() rely on these signs.
        zoom_->addItem(QStringLiteral("Hele pagina"), 0);
        zoom_->addItem(QStringLiteral("Paginabreedte"), -1);
        for (int z : {50, 75, 100, 125, 150, 200, 300, 400})
            zoom_->addItem(QStringLiteral("%1 %").arg(z), z);
        zoom_->setCurrentIndex(1);
        // Connected only after the first index is set: a signal at that point would call render()
        // while scroll_ and view_ are still null.
        connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { render(); });
        bar->addWidget(zoom_);
        bar->addStretch();
        button(QStringLiteral("Afdrukken..."), QStringLiteral("Afdrukken (Ctrl+P)"), [this] { print(); });
        button(QStringLiteral("Sluiten"), QStringLiteral("Sluiten (Esc)"), [this] { accept(); });
        layout->addLayout(bar);

        scroll_ = new QScrollArea(this);
        scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        scroll_->setBackgroundRole(QPalette::Dark);
        view_ = new PageView(doc_);
        auto* holder = new QWidget;
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(16, 16, 16, 16);
        holderLayout->addWidget(view_, 0, Qt::AlignHCenter);
        scroll_->setWidget(holder);
        // The holder grows with the viewport, so that its layout can centre a page narrower than
        // the window.
        scroll_->setWidgetResizable(true);
        layout->addWidget(scroll_, 1);
        resize(900, 1000);
    }

    [[nodiscard]] int pageCount() const { return static_cast<int>(doc_.pages.size()); }

    // Takes any number and clamps it, so callers pass page_ - 1 or page_ + 1 unchecked: on the
    // last of 5 pages, 5 becomes 4 again. The empty document returns first, since the upper bound
    // would then be -1.
    void go(int page)
    {
        if (pageCount() == 0)
            return;
        page_ = std::clamp(page, 0, pageCount() - 1);
        render();
        scroll_->verticalScrollBar()->setValue(0);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // The fitting zooms measure the viewport, which gets its real size only when the dialog is
        // shown and laid out.
        render();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QDialog::resizeEvent(e);
        // Only the two fitting zooms depend on the size of the window; a percentage keeps its
        // image.
        if (zoom_->currentData().toInt() <= 0)
            render();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        switch (e->key()) {
        case Qt::Key_PageDown:
            return go(page_ + 1);
        case Qt::Key_PageUp:
            return go(page_ - 1);
        case Qt::Key_Home:
            return go(0);
        case Qt::Key_End:
            return go(pageCount() - 1);
        case Qt::Key_Plus:
            return zoom_->setCurrentIndex(std::min(zoom_->currentIndex() + 1, zoom_->count() - 1));
        case Qt::Key_Minus:
            return zoom_->setCurrentIndex(std::max(zoom_->currentIndex() - 1, 0));
        default:
            if (e->matches(QKeySequence::Print))
                return print();
            QDialog::keyPressEvent(e);
        }
    }

private:
    void render()
    {
        if (pageCount() == 0) {
            pageLabel_->setText(QStringLiteral("Geen pagina's"));
            return;
        }
        const Page& p = doc_.pages[static_cast<std::size_t>(page_)];
        const int zoom = zoom_->currentData().toInt();
        // The holder's margins take 16 pixels on each side, 32 together; the other 8 are slack
        // around a fitted page.
        const QSize room = scroll_->viewport()->size() - QSize(40, 40);
        double dotsPerMm;
        if (zoom > 0)
            dotsPerMm = logicalDpiX() / 25.4 * zoom / 100.0;
        else if (zoom == 0)
            dotsPerMm = std::min(room.width() / p.width, room.height() / p.height);
        else
            dotsPerMm = room.width() / p.width;
        // The lower bound keeps the image from getting an empty or negative size when the window
        // is smaller than the margins. At 100 % on 96 dots an inch the scale is about 3.78 dots
        // per mm.
        view_->show(page_, std::max(0.5, dotsPerMm));
        pageLabel_->setText(QStringLiteral("Pagina %1 van %2").arg(page_ + 1).arg(pageCount()));
    }

    void print()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setDocName(doc_.title);
        if (!doc_.print.printer.isEmpty())
            printer.setPrinterName(doc_.print.printer);
        printer.setCopyCount(std::max(1, doc_.print.copies));
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Copies are made in one place only: by the printer when it can, otherwise by
        // paintDocument(), which then gets the number chosen in the dialog.
        const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
        if (!paintDocument(printer, doc_, copies))
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("Probleem bij afdrukken : printer is niet beschikbaar."));
    }

    const Document& doc_;
    int page_ = 0;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PageView* view_ = nullptr;
};

} // namespace

std::unique_ptr<QDialog> makePreview(const Document& document, QWidget* parent)
{
    return std::make_unique<PreviewDialog>(document, parent);
}

void showPreview(const Document& document, QWidget* parent)
{
    PreviewDialog dialog(document, parent);
    dialog.exec();
}

} // namespace orv::report
