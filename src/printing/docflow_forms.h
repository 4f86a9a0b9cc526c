// The editors of paper kinds and document flows: the paper kinds of the dossier with this workstation's
// printer and tray for each ("Definitie papiersoorten & fysische printers"), the flow of one document code
// ("Instelling documentstroom document") with its row dialog ("Instellingen afdruk"), and the small name
// prompt they use. Each works on a copy in memory and stores only on OK.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSpinBox;

namespace orv::printing {

// A one-line question: the answer, or an empty text when cancelled.
class InputBox : public ui::FormWindow {
public:
    InputBox(const QString& prompt, const QString& title, const QString& text = {});
    QLineEdit* edit = nullptr;
    void confirm();
    static QString ask(const QString& prompt, const QString& title, const QString& text = {});

protected:
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
};

class PaperKindEditor : public ui::FormWindow {
public:
    explicit PaperKindEditor(data::DataSession* session = nullptr);

    struct Row {
        QString id; // empty for a paper kind added in this dialog
        QString naam;
        QString printer;
        int lade = 0;
        QString dspnaam;
    };
    QString user; // the workstation
    std::vector<Row> rows;

    static QString dspnaam(const QString& name, const QString& printer, int tray);

    void add(); // "Toevoegen"
    void removeSelected(); // "Verwijderen"
    void rename(); // "Hernoem"
    void assign(); // "Toewijzen"
    void store(); // OK

    QListWidget* lstPrinters = nullptr;

protected:
    bool init() override;

private:
    void fill();
    // The printer choice and its page set-up; the chosen printer and its tray, nullopt when none.
    std::optional<std::pair<QString, int>> choose();
    data::DataSession& data() const;
    data::DataSession* session_;
};

class FlowEditor : public ui::FormWindow {
public:
    explicit FlowEditor(QString code = {}, data::DataSession* session = nullptr);

    QString printCode;

    void addSelected(); // ">>"
    void removeSelected(); // "<<"
    void editRow(QListWidgetItem* item);
    void store(); // OK: the flow in the list's order, in one transaction

    QListWidget* lstSystemPrinters = nullptr;
    QListWidget* lstDocumentPrinters = nullptr;

    // The roles of a flow row's values.
    enum Role { IdRole = Qt::UserRole + 1, CopiesRole, HeaderRole, NameRole };
    static QString listText(const QString& name, int copies, bool header);

protected:
    bool init() override;

private:
    data::DataSession& data() const;
    data::DataSession* session_;
};

class FlowRowDialog : public ui::FormWindow {
public:
    FlowRowDialog(QListWidgetItem* item, bool isNew);

    int copies = 1;
    bool printheader = false;
    QSpinBox* copiesBox = nullptr;
    QCheckBox* headerBox = nullptr;
    void confirm();

protected:
    bool init() override;

private:
    QListWidgetItem* item_;
    bool new_;
};

} // namespace orv::printing
