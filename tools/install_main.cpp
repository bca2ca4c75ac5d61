// Writes a new varneth.mdb with its tables and filled type catalogues. An
// existing file is left exactly as it is. Given a PostgreSQL server's URI
// instead, makes the same in its empty database; a database with tables is
// refused.
//
//   varneth-install PATH | postgresql://...
//
// Exit status: 0 written or left as it was; 1 it could not be written; 2 bad
// arguments, or PATH is a folder, a named pipe, a device or a socket.

#include "data/connection.h"
#include "data/safekeeping.h"
#include "data/schema.h"
#include "data/server.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication a(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "usage: varneth-install PATH\n";
        return 2;
    }
    if (db::isServerUri(args[1])) {
        try {
            if (!db::schema::installOnServer(args[1])) {
                err << "varneth-install: " << db::shownName(args[1])
                    << " has tables already; nothing was written\n";
                return 1;
            }
            out << "created the tables in " << db::shownName(args[1]) << "\n";
        } catch (const db::Error &e) {
            err << "varneth-install: " << e.description << "\n";
            return 1;
        }
        return 0;
    }
    if (const QString cause = db::notARegularFile(args[1]); !cause.isEmpty()) {
        err << "varneth-install: cannot use " << args[1] << ": " << cause << "\n";
        return 2;
    }
    try {
        if (db::schema::install(args[1]))
            out << "created " << args[1] << "\n";
        else
            out << args[1] << " exists; left as it is\n";
    } catch (const db::Error &e) {
        err << "varneth-install: " << e.description << "\n";
        return 1;
    }
    return 0;
}
