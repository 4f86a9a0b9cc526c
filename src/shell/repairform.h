// "Database herstellen": the check and repair of one dossier's database, opened from the dossier screen with
// the dossier's folder; it needs no login, so it serves a dossier that cannot be opened normally too.
#pragma once

#include "platform/ui/dialogs.h"
#include "shell/repair.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace orv::shell {

class RepairForm : public ui::Dialog {
public:
    RepairForm();
    void accept() override;

    [[nodiscard]] QRadioButton* wholeDatabase() const { return whole_; }
    [[nodiscard]] QRadioButton* oneTable() const { return one_; }
    [[nodiscard]] QComboBox* tables() const { return tables_; }
    [[nodiscard]] QCheckBox* repairBox() const { return repair_; }
    [[nodiscard]] QCheckBox* controlBox() const { return control_; }
    [[nodiscard]] QCheckBox* packBox() const { return pack_; }
    [[nodiscard]] QCheckBox* corruptBox() const { return corrupt_; }
    [[nodiscard]] QLabel* statusLine() const { return status_; }
    [[nodiscard]] QLabel* resultText() const { return result_; }
    [[nodiscard]] bool metaCopied() const { return metaCopied_; }

    // The buttons beside OK.
    void engineRepair(); // "CMRepair"
    void showLog(); // "Log"
    void memoRepair(); // "Database MemoRepair"

protected:
    bool init() override;

private:
    void setStatus(const QString& s);
    [[nodiscard]] QString logFile() const;
    void corruptCheck(data::Database& db);

    QString dossier_;
    QRadioButton* whole_ = nullptr;
    QRadioButton* one_ = nullptr;
    QComboBox* tables_ = nullptr;
    QCheckBox* repair_ = nullptr;
    QCheckBox* control_ = nullptr;
    QCheckBox* pack_ = nullptr;
    QCheckBox* corrupt_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* result_ = nullptr;
    bool metaCopied_ = false;
};

} // namespace orv::shell
