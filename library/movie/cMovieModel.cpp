// The movie model: its properties, starting and stopping the movie, subtitles and drawing.
#include "movie/cMovieModel.h"

#include "framework/cFrameworkUtils.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/cMeshAnimator.h"
#include "graphics/text/TextLayout.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "movie/MoviePlayback.h"
#include "movie/cMovieClock.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cTextManager.h"
#include "resource_man/cXmlResource.h"
#include "scene/core/cGameObject.h"

#include "platform/CLocaleNumbers.h"
#include <algorithm>

cMovieModel::~cMovieModel() {
    subtitleText.SetFont(nullptr);
}

// Only a name kept by SetParameter plays, and its value is unused; the movie loaded is the one
// "video" names, and currentName is set first, so IsCurrent answers even when loading fails.
void cMovieModel::PlayAnimation(const std::string& name) {
    if (movieParameters.find(name) == movieParameters.end())
        return;
    currentName = name;
    view.LoadMovie(video);
}

void cMovieModel::StopAnimation() {
    view.StopMovie();
}

bool cMovieModel::IsPlaying() {
    return view.IsMoviePlaying();
}

bool cMovieModel::IsPlayingNamed(const std::string& name) {
    return name == currentName && IsPlaying();
}

// "video" and "y" write straight into members; the others call setters, "font_id" with no getter;
// "model" dispatches to this class's SetModelName override.
void cMovieModel::AttachToOwner(cGameObject* newOwner) {
    owner = newOwner;
    cPropertyMap& map = owner->properties.map;
    map.BindStringMember("video", &video);
    map.AddCallback("shader", this, &cMovieModel::SetShader);
    map.AddCallback("filter", this, &cMovieModel::SetFilter);
    map.AddCallback("model", static_cast<cObjectModel*>(this), &cObjectModel::SetModelName);
    map.AddCallback("subtitle", this, &cMovieModel::LoadSubtitles);
    map.BindIntCallbacks("font_id", this, nullptr, &cMovieModel::SetFontId);
    map.BindFloatProperty("y", &subtitleY);
}

// With shaders on and a movie shader configured, that shader wins over any name; otherwise the
// given name is used.
void cMovieModel::SetShader(const std::string& name) {
    const std::string& movieShader = GetMovieShaderName();
    cResourceHandle effect;
    effect.AssignEffect(!movieShader.empty() && g_shadersEnabled ? movieShader : name);
    view.SetShader(effect);
}

// Any other word, such as "false", leaves -1 and returns; a mesh with no parts is left alone too.
void cMovieModel::SetFilter(const std::string& text) {
    int mode = -1;
    if (text == "true" || text == "linear")
        mode = 1;
    else if (text == "anisotropic")
        mode = 2;
    if (mode < 0 || view.GetParts().empty())
        return;
    if (cSharedPtr<cMaterial> material = view.GetParts().front().GetMaterial())
        material->SetFilter(mode);
}

void cMovieModel::SetModelName(const std::string& name) {
    view.SetMesh(name);
    // The clamped layer takes the video texture, which LoadMovie puts into layer 0 of the first
    // part.
    view.AddVideoLayer();
    if (g_shadersEnabled) {
        SetShader("default");
        cResourceHandle effect;
        effect.AssignEffect("default");
        view.SetShader(effect);
    }
    // Collision is reset only when the owner has neither a mesh part nor a custom shape; bounds
    // come last so the box follows the new mesh.
    if (owner && !owner->transform.collision.meshPart && !owner->transform.collision.customShape)
        owner->transform.collision.ResetForModel(this);
    UpdateBounds();
}

// A prefix test: "movie_intro" is kept, "speed" is ignored, and a repeated name overwrites its
// value.
void cMovieModel::SetParameter(const std::string& name, float value) {
    if (name.compare(0, 6, "movie_") == 0)
        movieParameters[name] = value;
}

// With no mesh the box returns to default; boundsDirty has the owner recompute its bounds.
void cMovieModel::UpdateBounds() {
    if (!owner)
        return;
    const cGSceneMesh* mesh = view.GetMesh();
    owner->transform.localBox = mesh ? mesh->box : cBoundingBox();
    owner->transform.boundsDirty = true;
}

// The list and both indices are cleared first, so a missing resource leaves no subtitles and no
// stale index.
void cMovieModel::LoadSubtitles(const std::string& resourceName) {
    view.subtitles.clear();
    view.currentSubtitle = -1;
    shownSubtitle = -1;
    cResourceHandle handle;
    handle.AssignByName(resourceName);
    auto* xml = handle.GetAs<cXmlResource>();
    if (!xml)
        return;
    // Every child element in order; their names do not matter.
    for (const XmlNode* child = xml->GetDocument().GetRoot().firstChild; child; child = child->next) {
        cSubtitleEntry entry;
        // Missing times read as "0"; both go through the C-locale number reader.
        entry.start = static_cast<float>(plat::ParseDoubleC(GetXmlAttribute(child, "start", "0").c_str()));
        entry.end = static_cast<float>(plat::ParseDoubleC(GetXmlAttribute(child, "end", "0").c_str()));
        entry.text = cTextManager::Instance()->GetText(GetXmlAttribute(child, "title", ""));
        view.subtitles.push_back(std::move(entry));
    }
}

// Resetting shownSubtitle makes the next Update lay out the current subtitle again in the new
// font.
void cMovieModel::SetFontId(int id) {
    subtitleText.SetFont(cGraphicsTextBase::Instance()->GetFont(id));
    shownSubtitle = -1;
}

// Truncated toward zero: a box from -0.5 to 99.7 gives 100.
int cMovieModel::OwnerWidth() const {
    return owner ? static_cast<int>(owner->transform.localBox.max.x - owner->transform.localBox.min.x) : 0;
}

int cMovieModel::OwnerHeight() const {
    return owner ? static_cast<int>(owner->transform.localBox.max.y - owner->transform.localBox.min.y) : 0;
}

// A running animator steps by dt; a stopped one is rewritten at 0 only when its vertices were lost
// and it has a pose name.
void cMovieModel::Update(float dt) {
    if (cMeshAnimator* animator = view.GetAnimator()) {
        if (animator->GetPlaying()) {
            animator->Update(dt);
        } else {
            // A reset loses the vertices a stopped pose was written into; write it again.
            const cDirectXVertexBuffer* vertices = view.GetVertexBuffer();
            if (vertices && vertices->IsContentsLost() && !animator->GetCurrentName().empty())
                animator->Update(0.0f);
        }
    }
    view.UpdateMovie(dt);
    // Layout happens only when the index changes; -1 or an index past the list is remembered but
    // builds nothing, and Draw checks the same range.
    if (view.currentSubtitle == shownSubtitle)
        return;
    shownSubtitle = view.currentSubtitle;
    if (shownSubtitle < 0 || shownSubtitle >= static_cast<int>(view.subtitles.size()))
        return;
    subtitleText.flags = kTextAlignCentre;
    cGraphicsTextBase::Instance()->BuildGeometry(cTextBox{0, 0, OwnerWidth(), OwnerHeight()}, subtitleText,
                                                 view.subtitles[shownSubtitle].text, 0);
}

void cMovieModel::Draw() {
    if (!view.GetMesh() || !owner)
        return;
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    const cMatrix& world = owner->transform.worldMatrix;
    graphics->SetWorldTransform(world);
    // The frame is decoded into the texture before the mesh draws with it.
    view.UpdateVideoFrame();
    view.Draw(owner->transform.worldColour);
    if (shownSubtitle < 0 || shownSubtitle >= static_cast<int>(view.subtitles.size()))
        return;
    cGraphicsTextBase* text = cGraphicsTextBase::Instance();
    const cTextBox saved = text->GetBox();
    text->SetBox(cTextBox{0, 0, OwnerWidth(), OwnerHeight()});
    // The subtitle keeps the world's rotation and scale but sits at x 0, y subtitleY and one unit
    // lower in z than the owner.
    cMatrix placed = world;
    placed.m[3][0] = 0.0f;
    placed.m[3][1] = subtitleY;
    placed.m[3][2] = world.m[3][2] - 1.0f;
    graphics->SetWorldTransform(placed);
    const cColor& colour = owner->transform.worldColour;
    // Colour is capped at 1 and alpha also at the fade: alpha 1.0 with subtitleAlpha 0.4 gives
    // 0.4; the saved box is restored afterwards.
    const cColor tint{std::min(colour.r, 1.0f), std::min(colour.g, 1.0f), std::min(colour.b, 1.0f),
                      std::min(colour.a, view.subtitleAlpha)};
    text->Draw(subtitleText, tint);
    text->SetBox(saved);
}
