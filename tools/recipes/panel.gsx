<?xml version="1.0" encoding="utf-8"?>
<!-- The in-game panel's meshes (the "gamepanel" scene), its slide and scroll clips, and its hit areas. Screen
     units, y up; meshes are centred on their origin unless their anchor says otherwise. -->
<gscene>
	<quad name="bar" atlas="panel" cell="bar"/>
	<quad name="page_back" atlas="panel" cell="page_back"/>
	<quad name="house" atlas="panel" cell="house"/>
	<quad name="diary" atlas="panel" cell="diary"/>
	<quad name="diary_small" atlas="panel" cell="diary_small"/>
	<quad name="hint_arrow" atlas="panel" cell="arrow" anchor="bottom"/>
	<quad name="exit_sign" atlas="panel" cell="exit_sign"/>
	<quad name="star" atlas="panel" cell="star" size="256 256"/>
	<quad name="arrow_left" atlas="panel_buttons" cell="arrow_left"/>
	<quad name="arrow_right" atlas="panel_buttons" cell="arrow_right"/>
	<quad name="btn_menu" atlas="panel_buttons" cell="menu"/>
	<quad name="btn_exit" atlas="panel_buttons" cell="exit"/>
	<quad name="btn_hint" atlas="panel_buttons" cell="hint"/>
	<!-- The hint doll: a two-bone skin that bends while a hint charges and is used. -->
	<skin name="doll" atlas="panel" cell="doll" size="64 128" anchor="bottom">
		<key root="0" bend="0"/>
		<key root="-8" bend="20"/>
		<key root="8" bend="-20"/>
		<key root="0" bend="35"/>
		<clip name="idle1" first="0" last="1" length="1.2"/>
		<clip name="idle2" first="0" last="2" length="1.2"/>
		<clip name="breathe" first="0" last="0" length="1" loop="true"/>
		<clip name="hint" first="0" last="3" length="1"/>
		<clip name="hint_use" first="3" last="0" length="0.5"/>
		<clip name="glow" first="1" last="2" length="0.6" loop="true"/>
	</skin>
	<!-- The recharge display: four frames from empty to charged. -->
	<flipbook name="hint_progress" texture="panel_charge" size="64 64" grid="4 1" frames="4">
		<clip name="hint_progress" first="0" last="3" length="4"/>
	</flipbook>
	<!-- The combine sparkle. -->
	<flipbook name="combine" texture="combine_sparkle" size="128 128" grid="4 1" frames="4">
		<clip name="combine" first="0" last="3" length="0.6"/>
	</flipbook>
	<!-- The line that crosses out a completed list text (the middle third of its cell): nothing until "complete"
	     draws it across. -->
	<morph name="strike" atlas="panel" cell="strike">
		<key size="0 9"/>
		<key size="116 9"/>
		<clip name="show" first="0" last="0" length="0.3"/>
		<clip name="complete" first="0" last="1" length="0.4"/>
	</morph>
	<!-- Boxes of texts and slots: untextured, never drawn; they give the objects their box. -->
	<quad name="slot" size="72 72"/>
	<quad name="cut_frame" size="456 80"/>
	<quad name="box_count" size="28 20"/>
	<quad name="box_title" size="520 40"/>
	<quad name="box_ispy" size="130 28"/>
	<quad name="box_hint" size="110 36"/>
	<!-- Where the mouse brings the slid-out panel back: the lowest 150 units of the screen. -->
	<collision name="zone" polygon="0 0 1024 0 1024 150 0 150"/>
	<!-- The panel slides 130 units down out of the screen ("show_panel" runs it forwards to slide in). -->
	<object_clip name="slide">
		<key frame="0" move="0 -130 0"/>
		<key frame="10" move="0 0 0"/>
	</object_clip>
	<!-- One slot step (76 units) per scroll clip: "left<n>" from step n-1 to n, "right<n>" back. -->
	<object_clip name="scroll">
		<key frame="0" move="0 0 0"/>
		<key frame="10" move="-76 0 0"/>
		<key frame="20" move="-152 0 0"/>
		<key frame="30" move="-228 0 0"/>
	</object_clip>
</gscene>
