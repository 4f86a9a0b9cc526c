// The users screen: who may log in, with their personal data, their group, and on a second page the
// program modules each may not use; and the user-groups screen with the groups' default rights.
#pragma once

#include "framework/dataform.h"

class QTableWidget;

namespace orv::shell::admin {

class UsersForm : public framework::DataForm {
public:
    UsersForm();
    // The permissions page's grid: one row per module of this program, column 1 ticked while allowed.
    [[nodiscard]] QTableWidget* permissions() const { return grid_; }
    // The initials whose permissions the page holds; empty before it was loaded.
    [[nodiscard]] const QString& permissionsOf() const { return loadedFor_; }

protected:
    bool init() override;
    void afterEdit() override;
    Refusal controleData() override;
    bool storeViews() override;
    void afterSave() override;
    void afterUndo(bool created) override;

private:
    void loadPermissions();
    void fillGroups();
    [[nodiscard]] QString initials() const;

    QTableWidget* grid_ = nullptr;
    ui::ComboBox* groups_ = nullptr;
    QString loadedFor_;
    std::vector<QString> codes_; // the permission key of each grid row
};

class UsergrpForm : public framework::DataForm {
public:
    UsergrpForm();
};

} // namespace orv::shell::admin
