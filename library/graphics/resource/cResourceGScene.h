// The "gscene" resource: a binary 3D scene file read into a cGSceneData with its buffers, found by name through
// the resource manager's gscene table, and rewritten for big-endian targets when packed.
#pragma once

#include "graphics/mesh/cGSceneData.h"
#include "resource_man/cResource.h"

#include <memory>
#include <string>

class cResourceGScene : public cResource {
public:
    using cResource::cResource;
    ~cResourceGScene() override;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // Reads the file into new data that replaces the old. When the file cannot be fetched the current data stays
    // and the load counts as done; a damaged file also keeps the current data, logs and gives false.
    bool Load() override;
    bool Unload() override;
    void AddToTable() override;
    void RemoveFromTable() override;
    // With the big-endian flag set, the converted file (nothing when it cannot be fetched or is damaged); else
    // the file as it is.
    void WriteToStream(cStream& target) override;
    std::string GetTypeName() override { return "gscene"; }

    // The scene, or null before a successful load.
    const cGSceneData* GetData() const { return data_.get(); }

private:
    std::unique_ptr<cGSceneData> data_;
};

// Type "gscene" with its extension "gscene"; the graphics device calls it when it registers the renderer's types.
void RegisterGSceneResources();
