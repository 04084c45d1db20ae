#include "vamp/Results.h"

#include <utility>

#include "io/ExportTrees.h"
#include "platform/Failure.h"
#include "platform/HeapBlock.h"

namespace varnel::vamp {

std::unique_ptr<CVarnel> AdoptedResult(CVarnel& source) {
    HeapBlock result = std::move(source.pvdData);
    if (!result) return nullptr;
    auto adopted = std::make_unique<CVarnel>(source.settings);
    if (!adopted->AdoptResult(result)) return nullptr;
    return adopted;
}

std::unique_ptr<io::ExportTable> TreeRows(const CVarnel& tree, std::uint32_t interval) {
    return io::TreeTable(tree, io::StretchPlace{0, interval});
}

std::size_t FieldIndex(const io::ExportTable& table, const std::string& name) {
    const auto& fields = table.fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return i;
    throw Failure("the tree table has no field " + name);
}

}  // namespace varnel::vamp
