<?xml version="1.0" encoding="utf-8"?>
<!-- The test card's meshes: one of every kind the scene compiler makes. -->
<gscene>
	<quad name="background" texture="testcard_bg" size="1024 768" anchor="bottomleft" z="10" address="clamp"/>
	<quad name="star" atlas="testcard_atlas" cell="star" size="128 128"/>
	<quad name="disc" atlas="testcard_atlas" cell="disc" size="128 128"/>
	<quad name="panel" atlas="testcard_atlas" cell="panel" size="240 96"/>
	<mesh name="fades">
		<quad atlas="testcard_atlas" cell="fade" size="128 64" at="0 40"/>
		<quad atlas="testcard_atlas" cell="fade" size="128 64" at="0 -40" colour="1 0.5 0.5 1"/>
	</mesh>
	<flipbook name="dot" texture="testcard_flip" size="96 96" grid="4 1" frames="4">
		<clip name="run" first="0" last="3" length="1" loop="true"/>
	</flipbook>
	<quad name="arrow" texture="testcard_arrow" size="128 128"/>
	<morph name="grow" atlas="testcard_atlas" cell="star">
		<key size="32 32"/>
		<key size="128 128" cell="disc"/>
		<clip name="grow" first="0" last="1" length="2"/>
	</morph>
	<skin name="stalk" texture="testcard_arrow" size="48 160" anchor="bottom">
		<key root="0" bend="0"/>
		<key root="-10" bend="40"/>
		<clip name="bend" first="0" last="1" length="1"/>
	</skin>
	<object_clip name="wobble">
		<key frame="0" move="0 0 0" turn="0" colour="1 1 1 1"/>
		<key frame="10" move="0 40 0" turn="180" scale="0.5 0.5 0"/>
	</object_clip>
	<collision name="hit" polygon="-64 -64 64 -64 64 64 -64 64"/>
	<collision name="corner" triangles="0 0 64 0 0 64"/>
</gscene>
