#include "devices/signpad.h"

#include "routines/files.h"
#include "routines/host.h"
#include "session/sysvar.h"

#include <QDir>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::devices {

using session::sv;

// --- the mouse tablet ---

MouseTablet::MouseTablet(QWidget* parent) : QWidget(parent)
{
    setFixedSize(tablet::screen);
    setCursor(Qt::CrossCursor);
}

void MouseTablet::start(const QImage& background)
{
    on_ = true;
    background_ = background.isNull() ? QImage() : background.scaled(tablet::screen);
    strokes_.clear();
    update();
}

void MouseTablet::clearScreen()
{
    strokes_.clear();
    background_ = QImage();
    update();
}

void MouseTablet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!background_.isNull())
        p.drawImage(0, 0, background_);
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawRect(tablet::signingWindow.adjusted(0, 0, -1, -1));
    if (background_.isNull()) {
        // Without a picture the touch areas are drawn, so that the mouse finds them.
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawRect(tablet::clearArea.adjusted(0, 0, -1, -1));
        p.drawText(tablet::clearArea, Qt::AlignCenter, QStringLiteral("Wissen"));
        p.drawRect(tablet::acceptArea.adjusted(0, 0, -1, -1));
        p.drawText(tablet::acceptArea, Qt::AlignCenter, QStringLiteral("OK"));
    }
    p.setPen(QPen(Qt::darkBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto& s : strokes_)
        if (s.size() == 1)
            p.drawPoint(s.front());
        else
            p.drawPolyline(s.data(), static_cast<int>(s.size()));
}

void MouseTablet::mousePressEvent(QMouseEvent* e)
{
    pressedAt_ = e->position().toPoint();
    if (on_ && tablet::signingWindow.contains(pressedAt_))
        strokes_.push_back({pressedAt_});
}

void MouseTablet::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    // Ink only goes into the signing window.
    if (!on_ || strokes_.empty() || !tablet::signingWindow.contains(at) || !tablet::signingWindow.contains(pressedAt_))
        return;
    strokes_.back().push_back(at);
    update();
}

void MouseTablet::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    int area = -1;
    if (tablet::clearArea.contains(at))
        area = 0;
    else if (tablet::acceptArea.contains(at))
        area = 1;
    update();
    if (penUp)
        penUp(area);
}

QImage MouseTablet::signature(QSize size, int penWidth) const
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QRect bounds;
    for (const auto& s : strokes_)
        for (const QPoint& pt : s)
            bounds = bounds.united(QRect(pt, QSize(1, 1)));
    if (bounds.isEmpty())
        return img;
    // Zoomed to fill the picture, centred, the pen width kept clear of the edges.
    const double margin = penWidth;
    const double scale = std::min((size.width() - 2 * margin) / std::max(1, bounds.width()),
                                  (size.height() - 2 * margin) / std::max(1, bounds.height()));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.scale(scale, scale);
    p.translate(-QRectF(bounds).center());
    p.setPen(QPen(Qt::black, penWidth / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto& s : strokes_)
        if (s.size() == 1)
            p.drawPoint(s.front());
        else
            p.drawPolyline(s.data(), static_cast<int>(s.size()));
    return img;
}

// --- the form ---

SignatureForm::SignatureForm(std::unique_ptr<SignatureTablet> tablet, QWidget* parent)
    : ui::FormWindow(QStringLiteral("kivsignpad"), parent), tablet_(std::move(tablet))
{
    setCaption(QStringLiteral("Handtekening"));
    if (!tablet_)
        tablet_ = std::make_unique<MouseTablet>();
    auto* layout = new QVBoxLayout(this);
    if (QWidget* w = tablet_->widget()) {
        w->setParent(this);
        layout->addWidget(w, 0, Qt::AlignHCenter);
    }
    auto* buttons = new QHBoxLayout;
    clear_ = new QPushButton(QStringLiteral("Wissen"), this);
    back_ = new QPushButton(QStringLiteral("Terug"), this);
    buttons->addWidget(clear_);
    buttons->addStretch();
    buttons->addWidget(back_);
    layout->addLayout(buttons);
    connect(clear_, &QPushButton::clicked, this, [this] { restart(); });
    connect(back_, &QPushButton::clicked, this, [this] {
        Result = -1;
        result = Value(-1);
        requestClose();
    });
    saveTimer.setInterval(200);
    saveTimer.setSingleShot(true);
    connect(&saveTimer, &QTimer::timeout, this, [this] { save(); });
    tablet_->penUp = [this](int area) { penUp(area); };
    restart();
}

SignatureForm::~SignatureForm()
{
    // The tablet's widget belongs to the form's widgets; the tablet object is its own.
    if (QWidget* w = tablet_->widget()) {
        w->setParent(nullptr);
        (void)tablet_.release();
        delete w;
    }
}

bool SignatureForm::init()
{
    if (sel_bestandsnaam.isEmpty())
        sel_bestandsnaam = parameter(0).text();
    return true;
}

void SignatureForm::restart()
{
    tablet_->stop();
    QImage background;
    const QString logo = session::sysvar()[sv.signpadlogo];
    if (!logo.trimmed().isEmpty())
        background.load(logo.trimmed());
    else
        routines::message(QStringLiteral("Gelieve een layout te selecteren"), 6, QStringLiteral("Kiv"));
    tablet_->start(background);
}

void SignatureForm::penUp(int area)
{
    if (area == 0)
        restart();
    else if (area == 1 && !issaving) {
        issaving = true;
        saveTimer.start();
    }
}

QString SignatureForm::signatureFile() const
{
    const QString folder = session::sysvar()[sv.signpadbestandslocatie].trimmed();
    QString name = sel_bestandsnaam.trimmed();
    // The name comes from the host; it may not reach outside the signatures folder.
    routines::validFileName(name);
    if (folder.isEmpty() || name.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("HandTekening_") + name + QStringLiteral(".jpg"));
}

void SignatureForm::save()
{
    sel_handtekening.clear();
    saveTimer.stop();
    bool written = false;
    const QString file = signatureFile();
    if (!file.isEmpty()) {
        tablet_->stop();
        written = tablet_->signature(tablet::picture, tablet::penWidth).save(file, "JPG");
        if (written)
            routines::notice(QStringLiteral("Handtekening bewaard"), 0);
        else
            routines::message(QStringLiteral("Fout tijdens het bewaren van de handtekening !"), 6,
                              QStringLiteral("Kiv"));
        tablet_->clearScreen();
    }
    Result = written ? 0 : -1;
    result = Value(Result);
    requestClose();
}

} // namespace orv::devices
