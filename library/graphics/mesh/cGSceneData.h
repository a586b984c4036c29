// A binary 3D scene ("gscene") in memory: its strings, the records of its sections, the maps by name of its meshes,
// object clips and collision parts, and the vertex and index buffers made from its data.
#pragma once

#include "graphics/mesh/GSceneRecords.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class cDirectXIndexBuffer;
class cDirectXVertexBuffer;
class cStream;
struct cGSceneFileLayout;

class cGSceneData {
public:
    cGSceneData();
    ~cGSceneData();
    // Records point back at their data, so the data stays where it was made.
    cGSceneData(const cGSceneData&) = delete;
    cGSceneData& operator=(const cGSceneData&) = delete;

    // Reads a whole file from the stream's position into this empty object. Every offset, count, range and record
    // index is checked before use, and the buffers are made and filled; a damaged file gives false and a log line,
    // and the object must not be used then.
    bool Read(cStream& stream);

    // The string of a name index; "" for an index outside the string table.
    const char* GetString(uint32_t index) const;
    // The record of that name (the last record when several share it), or null.
    const cGSceneMesh* FindMesh(const std::string& name) const;
    const cGSceneObjectClip* FindObjectClip(const std::string& name) const;
    const cGSceneCollisionPart* FindCollisionPart(const std::string& name) const;

    const std::map<std::string, const cGSceneMesh*>& GetMeshMap() const { return meshMap_; }
    const std::map<std::string, const cGSceneObjectClip*>& GetObjectClipMap() const { return clipMap_; }
    const std::map<std::string, const cGSceneCollisionPart*>& GetCollisionPartMap() const { return collisionMap_; }
    const cGSceneSections& GetSections() const { return sections_; }

    // Buffer k of the trailing tables, or null past the end.
    cDirectXVertexBuffer* GetVertexBuffer(uint32_t k) const;
    cDirectXIndexBuffer* GetIndexBuffer(uint32_t k) const;
    size_t GetVertexBufferCount() const { return vertexBuffers_.size(); }
    size_t GetIndexBufferCount() const { return indexBuffers_.size(); }
    // The records of the trailing tables, as the file held them.
    const std::vector<cGSceneVertexBufferRecord>& GetVertexBufferRecords() const { return vertexBufferRecords_; }
    const std::vector<uint32_t>& GetIndexCounts() const { return indexCounts_; }
    const std::vector<uint8_t>& GetVertexElementBytes() const { return vertexElementBytes_; }

    // The header's reserved values, which the engine does not interpret.
    const uint32_t* GetReserved() const { return reserved_; }

private:
    bool ParseSections(const cGSceneFileLayout& layout);
    bool CheckStrings() const;
    bool CheckRecords() const;
    bool CheckMesh(const cGSceneMesh& mesh) const;
    bool CheckSkin(const cGSceneMesh& mesh, const cGSceneSkin& skin) const;
    bool ReadBuffers(cStream& stream, uint32_t position);
    bool CheckIndexValues() const;

    uint32_t reserved_[3] = {0, 0, 0};
    std::vector<uint8_t> blob_;
    cGSceneSections sections_;
    std::vector<cGSceneVertexBufferRecord> vertexBufferRecords_;
    std::vector<uint32_t> indexCounts_;
    std::vector<uint8_t> vertexElementBytes_;
    std::map<std::string, const cGSceneMesh*> meshMap_;
    std::map<std::string, const cGSceneObjectClip*> clipMap_;
    std::map<std::string, const cGSceneCollisionPart*> collisionMap_;
    std::vector<std::unique_ptr<cDirectXVertexBuffer>> vertexBuffers_;
    std::vector<std::unique_ptr<cDirectXIndexBuffer>> indexBuffers_;
};
