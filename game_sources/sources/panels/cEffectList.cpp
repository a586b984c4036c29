// The panel's trail movers, stepped once per frame.
#include "sources/panels/cEffectList.h"

#include <algorithm>

void cEffectList::Add(std::unique_ptr<cTrailMover> record) {
    if (record)
        queued.push_back(std::move(record));
}

void cEffectList::Update(float dt) {
    for (std::unique_ptr<cTrailMover>& record : queued)
        records.push_back(std::move(record));
    queued.clear();
    // A record's end callback may queue new records; they wait for the next step.
    for (size_t i = 0; i < records.size(); ++i)
        records[i]->Update(dt);
    std::erase_if(records,
                  [](const std::unique_ptr<cTrailMover>& record) { return record->IsFinished() || record->removed; });
}
