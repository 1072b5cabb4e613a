#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>

// Five wrong tries in a row for a name, and that name waits 30 seconds
// before it may try again (another name may try meanwhile).
class LoginGuard {
public:
    static constexpr int tries = 5;
    static constexpr int wait_seconds = 30;

    // Seconds the name must still wait; 0 when it may try.
    int wait_left(const QString &name, const QDateTime &now) const;
    // A wrong try at `now`; gives the seconds to wait from now (0 while
    // fewer than five in a row).
    int failed(const QString &name, const QDateTime &now);
    void succeeded(const QString &name);

    // What a name that must wait is told.
    static QString wait_text(int seconds);

private:
    struct Tries {
        int wrong = 0;
        QDateTime wait_until;
    };
    QHash<QString, Tries> names_;
};
