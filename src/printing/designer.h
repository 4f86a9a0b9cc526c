// The layout designer: a drawing of the page with its bands and elements, on which the user selects,
// moves, resizes, adds and deletes elements, and a panel that edits the chosen element's text or
// expression, place, size, style and font. "Voorbeeld" shows the pages as the layout prints them, with
// each expression standing in for its value; "Bewaren" writes the layout back as text.
//
// Keys on the drawing: the arrows move the chosen element by half a millimetre (with Shift they resize
// it), Tab and Shift+Tab go to the next and previous element, Delete removes it, Esc leaves an adding mode.
#pragma once

#include "platform/report/layout.h"
#include "platform/ui/form.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;

namespace orv::printing {

// Where an element or band stands in the layout.
struct ElementRef {
    int band = -1;
    int element = -1; // -1: the band itself
    [[nodiscard]] bool valid() const { return band >= 0; }
    friend bool operator==(const ElementRef&, const ElementRef&) = default;
};

// The drawing of the page. It edits the layout it is given.
class LayoutCanvas : public QWidget {
public:
    explicit LayoutCanvas(report::Layout& layout, QWidget* parent = nullptr);

    [[nodiscard]] ElementRef selection() const { return selected_; }
    void select(ElementRef ref);
    [[nodiscard]] report::Element* selectedElement();
    [[nodiscard]] report::Band* selectedBand();

    // The next click on a band places a new element of this kind there; nullopt ends the mode.
    void startAdding(std::optional<report::ElementKind> kind);
    [[nodiscard]] std::optional<report::ElementKind> adding() const { return adding_; }
    // Adds an element of the kind at a place in a band (millimetres from the band's top left) and selects it.
    ElementRef addElement(report::ElementKind kind, int band, QPointF mm);
    void deleteSelected();
    // Moves the chosen element by a distance, or resizes it, in millimetres; kept inside page and band.
    void moveSelected(double dx, double dy);
    void resizeSelected(double dw, double dh);

    void setZoom(double zoom);
    [[nodiscard]] double zoom() const { return zoom_; }
    // Screen places, for tests and for the mouse: the element's box and the band's area on the drawing.
    [[nodiscard]] QRectF elementRect(ElementRef ref) const;
    [[nodiscard]] QRectF bandRect(int band) const;
    // The bands in the order they print.
    [[nodiscard]] const std::vector<int>& bandOrder() const { return order_; }
    // Redraws after the layout was changed from outside.
    void layoutChanged();

    std::function<void()> onSelectionChanged;
    std::function<void()> onChanged;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    [[nodiscard]] double pxPerMm() const;
    [[nodiscard]] double left() const; // the left margin on screen
    [[nodiscard]] ElementRef hit(QPointF p) const;
    [[nodiscard]] int bandAt(QPointF p) const;
    [[nodiscard]] QRectF handleRect(ElementRef ref) const;
    void paintElement(QPainter& p, const report::Element& e, const QRectF& r) const;
    void clamp(report::Element& e, const report::Band& b) const;
    void changed();

    report::Layout& layout_;
    std::vector<int> order_;
    ElementRef selected_;
    std::optional<report::ElementKind> adding_;
    double zoom_ = 1.0;
    enum class Drag { None, Move, Resize, BandHeight } drag_ = Drag::None;
    QPointF dragStart_;
    report::Element dragOrigin_;
    double bandOrigin_ = 0;
    bool dragged_ = false;
};

// The designer window on one layout file. Opens modally (exec) from the layout editor.
class LayoutDesigner : public ui::FormWindow {
public:
    // Reads the layout; a broken layout raises orv::Error naming the layout, the line and the element.
    explicit LayoutDesigner(const QString& path, QWidget* parent = nullptr);
    ~LayoutDesigner() override;

    [[nodiscard]] report::Layout& layout() { return layout_; }
    [[nodiscard]] LayoutCanvas* canvas() const { return canvas_; }
    [[nodiscard]] const QString& path() const { return path_; }
    [[nodiscard]] bool modified() const { return modified_; }

    // Writes the layout; false (after a message naming the layout and the element) when it cannot be
    // read back or written.
    bool save();
    // The pages as the layout prints them, each expression standing in for its value.
    void preview();
    // Adds a band of that kind when the layout has none.
    void addBand(report::BandKind kind);

    // The panel's editors, for tests.
    QPlainTextEdit* contentEdit = nullptr;
    QDoubleSpinBox *xEdit = nullptr, *yEdit = nullptr, *widthEdit = nullptr, *heightEdit = nullptr;
    QComboBox* styleEdit = nullptr;
    QFontComboBox* fontEdit = nullptr;
    QDoubleSpinBox* pointsEdit = nullptr;
    QCheckBox *boldEdit = nullptr, *italicEdit = nullptr, *underlineEdit = nullptr, *stretchEdit = nullptr;
    QComboBox* alignEdit = nullptr;
    QLineEdit* formatEdit = nullptr;
    QLineEdit* whenEdit = nullptr;
    QDoubleSpinBox* bandHeightEdit = nullptr;
    QLineEdit* bandWhenEdit = nullptr;

protected:
    bool mayClose() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    QWidget* buildPanel(QWidget* parent);
    void showSelection();
    void applyPanel();
    void markModified();

    QString path_;
    report::Layout layout_;
    LayoutCanvas* canvas_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QStackedWidget* panel_ = nullptr;
    QLabel* kindLabel_ = nullptr;
    QLabel* contentLabel_ = nullptr;
    QLabel* bandLabel_ = nullptr;
    bool modified_ = false;
    bool loading_ = false;
    QString shownFamily_; // the family the font box showed for the chosen element
};

// Reads a layout for editing: its includes and pictures are found in the folder its settings name (a user
// copy of a dossier layout names the dossier's), else beside it.
report::Layout loadLayoutForEditing(const QString& path);
// Opens the designer modally on the layout file; false when the layout could not be read (a message
// naming the layout and the element was shown).
bool designLayout(const QString& path);

} // namespace orv::printing
