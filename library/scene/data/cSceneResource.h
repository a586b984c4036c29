// The "scene_resource" resource: a compiled scene, read from a pack entry or compiled from its element in a
// declaration file, searched by "/" paths.
#pragma once

#include "resource_man/cResource.h"
#include "scene/data/cSceneData.h"

#include <memory>
#include <string>
#include <string_view>

class cSceneResource : public cResource {
public:
    cSceneResource(const std::string& name, const cResourceSource& source);
    ~cSceneResource() override;
    // The creator registered for the type "scene_resource" (by the scene manager; the type has no extension).
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // Reads the compiled bytes of the source. A fetch failure or damaged bytes keep the data held so far and
    // return false (logged).
    bool Load() override;
    // Frees the data when it can be had again (a stream or a path); otherwise keeps it.
    bool Unload() override;
    void AddToTable() override;
    void RemoveFromTable() override;
    // With data: the compiled scene file; without: the source's bytes.
    void WriteToStream(cStream& target) override;
    // Compiles the scene's element of its declaration file and takes the result as its data.
    void LoadFromXml(const XmlNode& element) override;
    std::string GetTypeName() override;

    // The loaded scene, or null.
    const cSceneData* GetData() const { return data_.get(); }
    // Node 0, or null without data.
    const cSceneNode* GetRoot() const { return data_ ? data_->GetRoot() : nullptr; }
    // The node at a "/" path whose first segment is the root's name (see cSceneData::FindNode); null without
    // data or when nothing matches.
    const cSceneNode* FindNode(std::string_view path, const cSceneNode* start = nullptr) const;

private:
    std::unique_ptr<cSceneData> data_;
};
