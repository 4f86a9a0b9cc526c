// "properties": the property editor, opened by the right click of a form or a control in the
// property-editing mode with the object's path. Without the mode for all properties it offers the object's
// user properties (those beginning with "_") as a menu of check marks at the mouse and switches the one
// chosen over at once, without a window. With it, a window lists every property of the object, edits text,
// number and logical values, stores the changed ones, or removes everything stored for the object.
#pragma once

#include "framework/properties.h"
#include "platform/ui/dialogs.h"

#include <memory>

class QListWidget;
class QMenu;

namespace orv::controls {

class PropertyEditor : public ui::Dialog {
public:
    PropertyEditor();
    ~PropertyEditor() override;

    // One property offered: its value of each kind, and its type on the object.
    struct Entry {
        QString name;
        QString chrVal;
        bool logVal = false;
        Decimal numVal;
        ValueType type = ValueType::Null;
        Value shown; // the value shown when the editor opened
    };
    [[nodiscard]] const std::vector<Entry>& rows() const { return rows_; }
    [[nodiscard]] QListWidget* list() const { return list_; }
    // Makes a row current; its editor is shown, the other two hidden.
    void choose(int row);
    [[nodiscard]] int current() const { return current_; }
    // Stores every changed property and closes.
    void accept() override;
    // Deletes everything stored for the object and closes.
    void reset();

    // The menu of user properties, in the mode without the window (null when the object has none).
    [[nodiscard]] static QMenu* lastMenu();

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void collect(bool userOnly);
    void popupMenu();
    [[nodiscard]] Entry* row();

    std::unique_ptr<framework::PropertyObject> object_;
    QString objectName_;
    std::vector<Entry> rows_;
    int current_ = -1;
    QListWidget* list_ = nullptr;
    ui::Control* chrVal_ = nullptr;
    ui::Control* logVal_ = nullptr;
    ui::Control* numVal_ = nullptr;
};

} // namespace orv::controls
