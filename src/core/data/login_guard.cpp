/*
 * Counts wrong tries in a row per trimmed name: failed() starts a wait when the fifth one lands,
 * wait_left() reports what remains of it, and succeeded() forgets the name.
 */
#include "core/data/login_guard.h"

int LoginGuard::wait_left(const QString &name, const QDateTime &now) const
{
    const auto t = names_.constFind(name.trimmed());
    if (t == names_.cend() || !t->wait_until.isValid() || now >= t->wait_until)
        return 0;
    // Rounded up: "1초" while less than a second is left.
    return static_cast<int>((now.msecsTo(t->wait_until) + 999) / 1000);
}

int LoginGuard::failed(const QString &name, const QDateTime &now)
{
    Tries &t = names_[name.trimmed()];
    // Once the wait is over, any tries counted during it and the old deadline are dropped, so the
    // name starts again with five fresh tries.
    if (t.wait_until.isValid() && now >= t.wait_until) {
        t.wrong = 0;
        t.wait_until = QDateTime();
    }
    if (++t.wrong < tries)
        return 0;
    t.wrong = 0;
    t.wait_until = now.addSecs(wait_seconds);
    return wait_seconds;
}

void LoginGuard::succeeded(const QString &name)
{
    names_.remove(name.trimmed());
}

QString LoginGuard::wait_text(int seconds)
{
    return QStringLiteral("%1번 잘못 입력하여 이 이름은 %2초 뒤에 다시 로그인할 수 있습니다.").arg(tries).arg(seconds);
}
