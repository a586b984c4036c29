// A location's sound: its music track, the looping sounds the scenario made persistent, and ambient sounds picked
// by weight at irregular intervals; with the game-wide switches that silence all sounds or the music.
#pragma once

#include "resource_man/cResourceHandle.h"

#include <string>
#include <utility>
#include <vector>

class cLocationForm;

class cLocationSound {
public:
    explicit cLocationSound(cLocationForm* location);

    void AddAmbientSound(const std::string& soundName, float weight);
    // The ambient player, once per frame.
    void Update(float dt);
    // The location starts: music, persistent sounds and the ambient player.
    void Start();
    // The location is hidden: a top-level one fades its persistent sounds out, a sub-location gives the parent's
    // track back.
    void Stop();
    void SuspendAll();
    void ResumeAll();
    // Takes the sound off the persistent list and stops it at once.
    void StopSound(const std::string& soundName);
    void SetMusic(const std::string& track);
    // The location's music variable ("<location>.music"); empty without a profile.
    std::string MusicVariable() const;

    cLocationForm* location;
    // Mean seconds between two ambient sounds.
    float ambientInterval = 0.0f;
    float totalWeight = 0.0f;
    std::vector<std::pair<cResourceHandle, float>> ambientSounds;
    bool active = false;
    float ambientTimer = 0.0f;
};

// The scenario's play request: a looping sound joins the persistent list, a single one just plays.
void SetPersistentSound(bool loop, const std::string& soundName);
void SuspendMusic(cLocationSound& sound);
void ResumeMusic(cLocationSound& sound);
bool IsMusicStopped();
bool IsSoundStopped();
