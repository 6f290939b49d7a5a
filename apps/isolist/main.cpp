// Writes the language list of the program's data folder from the ISO 639-3 table that Debian's
// iso-codes package ships as JSON: one "code name" line per language, in code order.
//   isolist <iso_639-3.json> <iso_693_3.txt>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: isolist <iso_639-3.json> <output file>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "isolist: cannot read %s\n", argv[1]);
        return 1;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    const QJsonArray languages = doc.object().value(QStringLiteral("639-3")).toArray();
    if (error.error != QJsonParseError::NoError || languages.isEmpty()) {
        std::fprintf(stderr, "isolist: %s holds no ISO 639-3 table\n", argv[1]);
        return 1;
    }
    QByteArray text;
    for (const QJsonValue& v : languages) {
        const QJsonObject o = v.toObject();
        const QString code = o.value(QStringLiteral("alpha_3")).toString().trimmed();
        const QString name = o.value(QStringLiteral("name")).toString().simplified();
        if (code.isEmpty() || name.isEmpty())
            continue;
        text += (code + QLatin1Char(' ') + name).toUtf8() + '\n';
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        std::fprintf(stderr, "isolist: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
