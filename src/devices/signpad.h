// Taking a customer's signature. The tablet stands behind `SignatureTablet`; the shipped one takes the
// signature with the mouse or a pen tablet in a small window of the tablet's size. The pad shows a
// background picture with two touch areas (clear, accept), lets ink only into the signing window, and on
// accept writes the signature as a picture "HandTekening_<name>.jpg" into the signatures folder; the host
// form gets `Result` 0 when the picture was written, else -1, and is closed.
#pragma once

#include "platform/ui/form.h"

#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>

class QPushButton;

namespace orv::devices {

// The tablet's screen: 320 x 240, with its touch areas and the signing window.
namespace tablet {
inline constexpr QSize screen {320, 240};
inline const QRect clearArea {30, 20, 80, 33};
inline const QRect acceptArea {250, 20, 20, 33};
inline const QRect signingWindow {3, 35, 309, 200};
inline constexpr QSize picture {309, 200};
inline constexpr int penWidth = 8;
} // namespace tablet

class SignatureTablet {
public:
    virtual ~SignatureTablet() = default;
    // Switches the tablet on with a clean screen and no ink, shows the background (may be null) and
    // enables the touch areas and the pen events.
    virtual void start(const QImage& background) = 0;
    virtual void stop() = 0;
    virtual void clearScreen() = 0;
    [[nodiscard]] virtual bool hasInk() const = 0;
    // The ink of the signing window, zoomed to the centre of a picture of that size and pen width.
    [[nodiscard]] virtual QImage signature(QSize size, int penWidth) const = 0;
    // The widget that stands for the tablet on the form, when it has one.
    [[nodiscard]] virtual QWidget* widget() { return nullptr; }
    // The pen was lifted: in touch area 0 (clear), 1 (accept) or -1 (elsewhere).
    std::function<void(int area)> penUp;
};

// The signature taken with the mouse: a canvas of the tablet's size.
class MouseTablet : public QWidget, public SignatureTablet {
public:
    explicit MouseTablet(QWidget* parent = nullptr);
    void start(const QImage& background) override;
    void stop() override { on_ = false; }
    void clearScreen() override;
    [[nodiscard]] bool hasInk() const override { return !strokes_.empty(); }
    [[nodiscard]] QImage signature(QSize size, int penWidth) const override;
    QWidget* widget() override { return this; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool on_ = false;
    QImage background_;
    std::vector<std::vector<QPoint>> strokes_;
    QPoint pressedAt_;
};

// The form that takes a signature; the host names the file.
class SignatureForm : public ui::FormWindow {
public:
    // Takes the tablet given, or the mouse tablet when none.
    explicit SignatureForm(std::unique_ptr<SignatureTablet> tablet = {}, QWidget* parent = nullptr);
    ~SignatureForm() override;

    QString sel_bestandsnaam; // the name the signature is saved under
    QString sel_handtekening;
    int Result = -1;
    bool issaving = false;

    // The picture file the signature goes to; empty without folder or name.
    [[nodiscard]] QString signatureFile() const;
    // Starts again: a clean tablet with the background picture.
    void restart();
    void save();
    [[nodiscard]] SignatureTablet& tablet() const { return *tablet_; }
    QTimer saveTimer;

protected:
    // Opened by name, the first parameter names the file.
    bool init() override;

private:
    void penUp(int area);
    std::unique_ptr<SignatureTablet> tablet_;
    QPushButton* clear_ = nullptr;
    QPushButton* back_ = nullptr;
};

} // namespace orv::devices
