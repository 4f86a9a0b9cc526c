// The price recomputation of an article group, a small dialog over the price routines.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace orv::masterdata {

class PriceRecomputeDialog : public ui::Dialog {
public:
    PriceRecomputeDialog();
    void accept() override;

private:
    std::unique_ptr<data::DataSession> session_;
};

} // namespace orv::masterdata
