// The movie module's start-up and its settings: the movie shader's name, the conversion tables, the "ogv"
// resource type and the "movie_player" object type.
#pragma once

#include <string>

// Called once after the renderer is set up, with "movie_shader" as the game does.
void InitMoviePlayback(const std::string& movieShaderName);
// The effect that turns raw YUV textures into colour; empty: frames are converted on the CPU.
const std::string& GetMovieShaderName();
void SetMovieShaderName(const std::string& name);
