// "command": the command window. One line at a time from the command line (Enter runs it, the lines typed
// stay in its list), or the script box as a whole ("Uitvoeren"). Stored scripts are the files of the folder
// dbtool_code beside the program; in maker mode the box is editable and "Load" and "Save" are shown, and the
// last script run comes back when the window opens.
#pragma once

#include "platform/ui/form.h"
#include "shell/admin/commands.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace orv::shell::admin {

inline constexpr const char* scriptExtension = ".script";

class CommandWindow : public ui::FormWindow {
public:
    CommandWindow();
    ~CommandWindow() override;

    [[nodiscard]] QComboBox* commandLine() const { return line_; }
    [[nodiscard]] QComboBox* scripts() const { return scripts_; }
    [[nodiscard]] QPlainTextEdit* scriptBox() const { return box_; }
    [[nodiscard]] QPushButton* loadButton() const { return load_; }
    [[nodiscard]] QPushButton* saveButton() const { return save_; }

    // Runs the command line's text (Enter there).
    void runLine();
    // "Uitvoeren": writes the scratch script and runs the box.
    void runScript();
    // "Load": the chosen stored script into the box.
    void loadScript();
    // "Save": the box as a stored script, under a name asked.
    void saveScript();

    [[nodiscard]] static QString scriptFolder();
    [[nodiscard]] static QString scratchFile();

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    void fillScripts();

    std::unique_ptr<CommandContext> context_;
    QComboBox* line_ = nullptr;
    QComboBox* scripts_ = nullptr;
    QPlainTextEdit* box_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace orv::shell::admin
