// make-guide-html IN.md OUT.html: the user guide as a web page, for Help > Varnel Help
// to open in the desktop's browser. Qt reads the Markdown; links to the other pages of
// docs/ are pointed at their web pages.
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-guide-html IN.md OUT.html\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make-guide-html: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString markdown = QString::fromUtf8(in.readAll());
    QTextDocument document;
    document.setMarkdown(markdown);
    const QRegularExpression heading(QStringLiteral("^# (.+)$"), QRegularExpression::MultilineOption);
    document.setMetaInformation(QTextDocument::DocumentTitle, heading.match(markdown).captured(1));
    QString html = document.toHtml();
    // A page of its own width and the browser's fonts, not the 9-point text of a widget.
    html.replace(QRegularExpression(QStringLiteral("<body style=\"[^\"]*\">")),
                 QStringLiteral("<body style=\"max-width:48em; margin:1em auto; font-family:sans-serif;\">"));
    html.replace(QRegularExpression(QStringLiteral("href=\"([^\":]+)\\.md(#[^\"]*)?\"")),
                 QStringLiteral("href=\"\\1.html\\2\""));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(html.toUtf8()) < 0) {
        std::fprintf(stderr, "make-guide-html: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
