// The central stock of an installation with several dossiers: the book stock of the articles of central
// groups is kept in one dossier, the stock dossier, for every participating dossier. Each stock movement of a
// central article booked elsewhere is booked once more there, on the central article and in its movement
// log; the quantities on customer order and on purchase order are summed over the participating dossiers.
//
// A dossier is named as the start-up file names it ("DEMO", or ".F." for the data folder under the program
// folder); its database is reached through the opener, by that name.
//
//     CentralStock central(session, openDossier);
//     central.init_voorraaddossiers({"A;B:2", "A", "B"});
//     settings.centralStock = [&](const StockMovement& m) { central.update_voorraad(m); };
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/database.h"
#include "platform/data/record.h"
#include "platform/data/session.h"
#include "routines/stock.h"

#include <functional>
#include <memory>
#include <vector>

namespace orv::routines {

// The two settings of the start-up file and the dossier the program works in.
struct CentralStockSettings {
    QString dossiers; // voorraad_dossiers: "A;B:2;C:1", the options after ":" (3 when none)
    QString stockDossier; // voorraad_dossier_stock
    QString current; // the open dossier; ".F." when the program runs without dossier folders
};

// Options of a participating dossier.
inline constexpr int countsOrders = 1; // its customer orders count as reserved
inline constexpr int countsPurchases = 2; // its purchase orders count as on order

class CentralStock {
public:
    using Opener = std::function<std::shared_ptr<data::Database>(const QString& dossier)>;

    CentralStock(data::DataSession& local, Opener open);
    ~CentralStock();
    CentralStock(const CentralStock&) = delete;
    CentralStock& operator=(const CentralStock&) = delete;

    struct Dossier {
        QString name; // upper case
        int options = countsOrders | countsPurchases;
    };

    bool voorraad_centraal = false; // the open dossier takes part
    bool voorraad_is_stockdossier = false;
    QString voorraad_dossier_stock; // the stock dossier's name
    std::vector<Dossier> tvoorraad_dossiers; // the participating dossiers other than the open one
    [[nodiscard]] int voorraad_dossiers_aantal() const { return static_cast<int>(tvoorraad_dossiers.size()); }

    // Asked "Artikel <key> in gebruik, Opnieuw proberen ?" when the central article stays locked.
    LockQuestion ask;
    QString user; // the initials a movement row carries when the movement brings no text
    int lockAttempts = 30; // before the question, 0.1 second apart
    int lockPauseMs = 100;

    // Fixes the participation from the settings; without both settings central stock stays off.
    void init_voorraaddossiers(const CentralStockSettings& settings);

    // "V" book stock, "O" reserved by customer orders, "B" on order at suppliers; 0 for another kind.
    Decimal get_voorraad(const QString& kind, const QString& group, const QString& code);
    Decimal get_invoorraad(const QString& group, const QString& code);
    Decimal get_inorder(const QString& group, const QString& code);
    Decimal get_inbestelling(const QString& group, const QString& code);
    // The central article in the stock dossier for a central article, else the local one; blank when missing.
    data::Record get_artikelrecord(const QString& group, const QString& code);
    // The central group followed by the code (25) when the article is central, else empty.
    QString get_artikel_voorraad_centraal(const QString& article);
    bool is_artikel_centraal(const QString& group, const QString& code);

    // Books a movement of a central article in the stock dossier: the change of its stock and its movement
    // row are one transaction under the article's lock. False when nothing was booked there although it
    // should have been: the lock was given up, or the write failed (the message names the article; the
    // central stock and its movement rows are then as they were). True also when nothing was to be booked.
    bool update_voorraad(const StockMovement& movement);

private:
    struct Remote;
    Remote& remote(const QString& name);
    QString centralGroup(data::DataSession& session, const QString& group);
    // The sum over one dossier's documents for every group whose central group is `central`; an article that
    // is not central counts its own group only.
    Decimal ordered(data::DataSession& session, const QString& group, const QString& code, bool central, bool orders);
    Decimal summed(const QString& group, const QString& code, bool orders);

    data::DataSession& local_;
    Opener open_;
    QString current_;
    std::vector<std::unique_ptr<Remote>> remotes_;
};

} // namespace orv::routines
