// Fuzz target: the dialog template reader. A malformed template yields nothing; a template it
// accepts holds only fields that lay inside the input.
#include <cassert>
#include <vector>

#include "fuzz_targets.h"
#include "resources/dialog_template.h"

namespace fuzz {

int dialog_template_one(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so any read past it lands outside the allocation.
    std::vector<uint8_t> bytes(data, data + size);
    auto dialog = plat::resources::parse_dialog_template(bytes.data(), bytes.size());
    if (!dialog) return 0;
    size_t text = dialog->title.size() + dialog->face.size();
    for (const plat::resources::DialogItemTemplate& item : dialog->items)
        text += item.title.text.size() + item.class_name.size() + item.creation_data.size();
    // Each item costs at least 18 header bytes, so a template never yields more items than fit.
    assert(dialog->items.size() * 18 <= size);
    (void)text;
    return 0;
}

}  // namespace fuzz
