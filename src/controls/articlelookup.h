// The article lookup "Opzoeken artikels": the article groups beside the articles. The user first picks a group
// (typing in the list jumps to a group by its description, Tab goes on to the articles), then an article of
// that group. OK gives the article code and leaves its group in session::app().groep.
#pragma once

#include "controls/lookup.h"

namespace orv::controls {

class ArticleLookup : public LookupForm {
public:
    ArticleLookup();
    ~ArticleLookup() override;

    [[nodiscard]] ui::Grid* groups() const { return groups_; }
    [[nodiscard]] TypeAhead& groupSearch() const { return *groupSearch_; }
    // The code of the group the list stands on.
    [[nodiscard]] QString currentGroup() const;

protected:
    bool init() override;
    void setGroep(const Value& code) override;
    [[nodiscard]] QString groupPrefix() const override;

private:
    void followGroup();
    void showSearchText();
    bool listKey(QKeyEvent* e);

    std::unique_ptr<data::DataSession> groupSession_;
    data::Area* groupArea_ = nullptr;
    ui::Grid* groups_ = nullptr;
    std::unique_ptr<TypeAhead> groupSearch_;
    ui::GridColumn listColumn_;
    QString shownCaption_;
};

} // namespace orv::controls
