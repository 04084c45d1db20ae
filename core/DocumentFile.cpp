#include "core/DocumentFile.h"

#include "core/Varnel.h"
#include "platform/FileArchive.h"

namespace varnel {

void ReadDocument(CVarnel& record, const std::string& path) {
    FileArchive archive(path, FileArchive::Mode::Load);
    if (archive.length() == 0) return;
    record.Serialize(archive);
}

void WriteDocument(CVarnel& record, const std::string& path) {
    FileArchive archive(path, FileArchive::Mode::Store);
    record.Serialize(archive);
    archive.close();
}

}  // namespace varnel
