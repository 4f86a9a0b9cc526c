// Draws a document number and books a random stock movement with it on a few shared articles, again and
// again, in a process of its own, for the test of several workstations at work at once.
//   orv_stock_booker <connection text> <seed> <bookings>
// Prints "ready" and waits for a line on stdin, so that all bookers start together. Then prints the numbers
// it drew, "N <number>", and per article the change it made to the quantities on order and reserved:
// "<article> <ilb> <ibo>".
#include "routines/firm.h"
#include "routines/numbering.h"
#include "routines/stock.h"

#include <QRandomGenerator>
#include <cstdio>
#include <map>
#include <string>

int main(int argc, char** argv)
{
    using namespace orv;
    if (argc != 4) {
        std::fprintf(stderr, "gebruik: %s <database> <seed> <aantal>\n", argv[0]);
        return 2;
    }
    try {
        auto db = data::Database::open(QString::fromLocal8Bit(argv[1]), test::firmDictionary());
        data::DataSession session(db);
        QRandomGenerator random(static_cast<quint32>(std::atoi(argv[2])));
        const int bookings = std::atoi(argv[3]);
        routines::StockSettings settings;
        settings.user = QStringLiteral("W") + QString::fromLatin1(argv[2]);
        const routines::LockQuestion keepTrying = [](const QString&) { return true; };

        // The set is 2 x AAA1 and 1 x AAA2; its components change as often as it does.
        const std::map<QString, std::vector<std::pair<QString, int>>> parts = {
            {QStringLiteral("AAA1"), {{QStringLiteral("AAA1"), 1}}},
            {QStringLiteral("AAA2"), {{QStringLiteral("AAA2"), 1}}},
            {QStringLiteral("AAA3"), {{QStringLiteral("AAA3"), 1}}},
            {QStringLiteral("SET"),
             {{QStringLiteral("SET"), 1}, {QStringLiteral("AAA1"), 2}, {QStringLiteral("AAA2"), 1}}},
        };
        const char* types[] = {"L", "K", "W", "A", "B", "KB", "O", "KO"};
        std::map<QString, std::pair<Decimal, Decimal>> changed; // article -> (ilb, ibo)
        std::string numbers;
        std::puts("ready");
        std::fflush(stdout);
        (void)std::getchar();
        for (int i = 0; i < bookings; ++i) {
            const qint64 number = routines::NieuwNummer(session, QStringLiteral("BON"));
            numbers += "N " + std::to_string(number) + "\n";
            auto it = parts.begin();
            std::advance(it, random.bounded(static_cast<int>(parts.size())));
            routines::StockMovement m;
            m.document = QString::number(number);
            m.article = it->first == QLatin1String("SET") ? QStringLiteral("BBBSET") : it->first;
            m.link = it->first == QLatin1String("SET") ? QStringLiteral("_SET") : QString();
            m.type = QString::fromLatin1(types[random.bounded(8)]);
            m.quantity = Decimal(random.bounded(1, 6)) * Decimal(random.bounded(4) == 0 ? -1 : 1);
            if (m.type == QLatin1String("L"))
                m.cancelled = Decimal(random.bounded(3));
            if (!routines::UpdVrr(session, m, settings, keepTrying)) {
                std::fprintf(stderr, "niet geboekt\n");
                return 1;
            }
            for (const auto& [article, times] : it->second) {
                const Decimal q = m.quantity * Decimal(times);
                auto& [ilb, ibo] = changed[article];
                if (m.type == QLatin1String("L"))
                    ibo -= m.cancelled * Decimal(times);
                else if (m.type == QLatin1String("A"))
                    ilb -= q;
                else if (m.type == QLatin1String("B"))
                    ilb += q;
                else if (m.type == QLatin1String("KB"))
                    ilb -= q;
                else if (m.type == QLatin1String("O"))
                    ibo += q;
                else if (m.type == QLatin1String("KO"))
                    ibo -= q;
            }
        }
        std::fputs(numbers.c_str(), stdout);
        for (const auto& [article, change] : changed)
            std::printf("%s %s %s\n", article.toLatin1().constData(), change.first.toStdString().c_str(),
                        change.second.toStdString().c_str());
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
