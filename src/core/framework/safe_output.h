#pragma once
#include <QByteArray>
#include <QString>

// Files written into folders an office may share (ticket copies, PDF
// prints, exports).  Their names are predictable, so another account that
// can write there could plant a symbolic link under the next one and have
// us overwrite a file of its choice.  Every such file goes through here:
// the bytes are written into a new file made with exclusive creation beside
// the target (".<name>.part", never through a link) and renamed into place,
// which replaces a name itself and never follows it.
namespace safe_output {

// Who reads what is made: the owner alone (files 0600, folders 0700) or
// also the owner's group (0640, 0750).  The modes are set explicitly, so
// the process's umask changes nothing.
enum class Readers { Owner, Group };

// Writes `bytes` as `path`, whole or not at all; the folder must exist.
// Refused, with the path named: a symbolic link at `path` or at the
// temporary name, a folder that other accounts may write without the
// sticky bit.  An existing plain file at `path` is replaced.  Throws
// ActionError, its message led by `failure` ("PDF 파일을 쓸 수 없습니다");
// nothing is left behind.
void write(const QString &path, const QByteArray &bytes, const QString &failure, Readers readers = Readers::Owner);

// Makes `folder` and its missing parents, each with the folder mode of
// `readers`; folders already there are left as they are.  Throws
// ActionError led by `failure`.
void make_folder(const QString &folder, const QString &failure, Readers readers = Readers::Owner);

}
