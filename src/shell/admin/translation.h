// The translation screens. "vertaal": one key in every language in use, opened with the key and the caption
// the caller shows; Ok, Enter and Esc all store what changed. "vertaaldb": every key the tables know, the most
// recent rows and the keys grouped by the form they belong to, each opening the editor by a double click.
#pragma once

#include "platform/ui/dialogs.h"

class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;
class QTreeWidget;

namespace orv::shell::admin {

class TranslationEditor : public ui::Dialog {
public:
    TranslationEditor();
    struct Row {
        QString language;
        QString text;
        QString initial;
    };
    [[nodiscard]] const std::vector<Row>& rows() const { return rows_; }
    [[nodiscard]] const QString& key() const { return key_; }
    [[nodiscard]] QTableWidget* grid() const { return grid_; }
    // Types the text of a language's row (as the grid's editor does).
    void setText(const QString& language, const QString& text);
    // Takes the clipboard's text into the current row.
    void paste();
    void accept() override;
    void cancel() override { accept(); }

protected:
    bool init() override;
    // Enter and Esc both store and close.
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    void readGrid();

    QString key_;
    std::vector<Row> rows_;
    QTableWidget* grid_ = nullptr;
};

class TranslationBrowser : public ui::FormWindow {
public:
    TranslationBrowser();
    [[nodiscard]] QTreeWidget* keys() const { return keys_; }
    [[nodiscard]] QLabel* filterLabel() const { return filterLabel_; }
    [[nodiscard]] QTreeWidget* recent() const { return recent_; }
    [[nodiscard]] QLabel* recentText() const { return recentText_; }
    [[nodiscard]] QListWidget* items() const { return items_; }
    [[nodiscard]] QComboBox* itemLanguage() const { return language_; }
    [[nodiscard]] QTreeWidget* itemKeys() const { return itemKeys_; }

    // Shows the keys whose key or text holds the filter ("*" any run, "?" one character); empty: all.
    void applyFilter(const QString& filter);
    // Asks the filter (button "Filter").
    void askFilter();
    // Opens the editor on a row of the first page, then reads its text again.
    void editKey(int row);
    void editRecent(int row);
    void chooseRecent(int row);
    // Builds the items at the first visit of their page.
    void showItems();
    void chooseItem(int row);
    void editItemKey(int row);

protected:
    bool init() override;

private:
    struct Key {
        QString key;
        QString text;
    };
    void fillKeys();
    void fillItemKeys();
    [[nodiscard]] QString language() const;

    std::vector<Key> all_;
    std::vector<size_t> shown_;
    QString filter_;
    bool itemsBuilt_ = false;
    std::vector<std::pair<QString, QString>> recentRows_;
    std::map<QString, std::vector<std::pair<QString, QString>>> byItem_; // item -> (code, key)
    QTreeWidget* keys_ = nullptr;
    QLabel* filterLabel_ = nullptr;
    QTreeWidget* recent_ = nullptr;
    QLabel* recentText_ = nullptr;
    QListWidget* items_ = nullptr;
    QComboBox* language_ = nullptr;
    QTreeWidget* itemKeys_ = nullptr;
};

} // namespace orv::shell::admin
