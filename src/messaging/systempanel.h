// "kivberichtensysteem": acts on every running session through the message store: a session search, an
// urgent notice or a close order, each a broadcast that the sessions pick up at their next poll; the panel
// waits 45 seconds before it reports.
#pragma once

#include "platform/ui/form.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace orv::messaging {

class SystemPanel : public ui::FormWindow {
public:
    static constexpr int waitSeconds = 45;
    SystemPanel();

    int type = 1; // 1 session search, 2 urgent notice, 3 close order
    QString bericht;
    int seccount = 0;
    QString id;
    int sendtype = 0;

    void starten();
    void afsluiten();
    // One second of the wait.
    void tick();
    [[nodiscard]] QStringList sessions() const;
    [[nodiscard]] bool waiting() const;
    void choose(int kind, const QString& text = {});

protected:
    bool init() override;
    void closing() override;

private:
    QComboBox* kind_ = nullptr;
    QLineEdit* text_ = nullptr;
    QListWidget* users_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* start_ = nullptr;
    QTimer* wait_ = nullptr;
};

} // namespace orv::messaging
