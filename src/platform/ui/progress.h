// Progress of long work. Nothing shows for work that ends within half a second; after that a progress
// window appears and every step keeps the program's windows painted. Input is held until the work ends.
//
//     ui::Progress p("Bezig met herberekenen ...", rows.size());
//     for (const auto& r : rows) { work(r); p.step(); }
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;

namespace orv::ui {

class Progress {
public:
    // A total of 0 shows a busy bar without a measure.
    explicit Progress(const QString& text, qint64 total = 0);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void step(qint64 n = 1);
    void setValue(qint64 value);
    void setText(const QString& text);
    [[nodiscard]] qint64 value() const { return value_; }
    [[nodiscard]] bool shown() const;
    // Work that may be interrupted: set before the first step, the window then takes Escape (and only
    // that key); takeEscape() says once whether it was pressed since the last call.
    bool escapable = false;
    bool takeEscape();

    // The delay before the window shows (milliseconds).
    static int delayMs;

private:
    void update();

    QString text_;
    qint64 total_;
    qint64 value_ = 0;
    QElapsedTimer started_;
    QElapsedTimer lastPaint_;
    QPointer<QProgressDialog> dialog_;
    bool cursor_ = false;
    bool escape_ = false;
};

} // namespace orv::ui
