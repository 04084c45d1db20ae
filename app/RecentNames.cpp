#include "app/RecentNames.h"

#include <QDir>

namespace {

// The last `parts` parts of the path, after ".../" when some are left out.
QString PathEnd(const QStringList& parts, qsizetype count) {
    if (count >= parts.size()) return parts.join(QLatin1Char('/'));
    return QStringLiteral(".../") + parts.mid(parts.size() - count).join(QLatin1Char('/'));
}

}  // namespace

QStringList ShownFileNames(const QStringList& paths) {
    std::vector<QStringList> parts;
    for (const QString& path : paths) parts.push_back(QDir::fromNativeSeparators(path).split(QLatin1Char('/')));
    QStringList shown;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // One more part of the path while another entry still ends the same way.
        qsizetype count = 1;
        auto clashes = [&] {
            for (qsizetype j = 0; j < paths.size(); ++j)
                if (j != i && paths[j] != paths[i] && PathEnd(parts[j], count).section(QLatin1Char('/'), -count) ==
                                                          PathEnd(parts[i], count).section(QLatin1Char('/'), -count))
                    return true;
            return false;
        };
        while (count < parts[i].size() && clashes()) ++count;
        shown.push_back(count == 1 ? parts[i].last() : PathEnd(parts[i], count));
    }
    return shown;
}
