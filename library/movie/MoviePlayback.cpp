// The movie module's start-up.
#include "movie/MoviePlayback.h"

#include "movie/MovieFrameConversion.h"
#include "movie/cGameMoviePlayer.h"
#include "movie/cOgvResource.h"
#include "resource_man/cResourceManager.h"
#include "scene/core/cSceneManager.h"

namespace {

// A function-local static, so the name exists on first use whatever the order of static
// initialisation; start-up, getter and setter share it.
std::string& ShaderName() {
    static std::string name;
    return name;
}

} // namespace

// Stores the shader name, builds the conversion tables, then registers the "ogv" resource type and
// extension and the "movie_player" factory entry.
void InitMoviePlayback(const std::string& movieShaderName) {
    ShaderName() = movieShaderName;
    BuildMovieConversionTables();
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("ogv", &cOgvResource::Create);
    manager->RegisterExtension("ogv", "ogv");
    cSceneManager::Instance()->factory.Register("movie_player", cObjectFactory::Create<cGameMoviePlayer>);
}

const std::string& GetMovieShaderName() {
    return ShaderName();
}

void SetMovieShaderName(const std::string& name) {
    ShaderName() = name;
}
