<?xml version="1.0" encoding="utf-8"?>
<!-- The shell's meshes: windows, buttons, check boxes, profile slots, bars, sliders, backgrounds, logos and the
     movie quad. Sizes are screen units (1024 x 768, y up); everything is centred on its origin unless its anchor
     says otherwise. Buttons and check boxes show their normal look; the controls move the texture to the others. -->
<gscene>
	<!-- Windows of the message boxes, the edit box, options, the profile menu and the main menu. -->
	<quad name="window_profile_small" atlas="ui" cell="window_small"/>
	<quad name="window_profile_small_q" atlas="ui" cell="window_small_q"/>
	<quad name="edit_field" atlas="ui" cell="edit_field"/>
	<quad name="window_options" atlas="ui" cell="window_options"/>
	<quad name="window_users" atlas="ui" cell="window_users"/>
	<quad name="main_menu_back" atlas="ui" cell="main_menu_back"/>
	<quad name="panel_dark" atlas="ui" cell="panel_dark" size="320 80"/>
	<!-- Text boxes of the menus: untextured frames that give text objects and profile slots their box (never
	     drawn). -->
	<quad name="box_greeting" size="460 36"/>
	<quad name="box_label" size="260 30"/>
	<!-- The box of a label whose text starts at its origin: a pulse about the origin grows the text from its left
	     end, which stays where it is. -->
	<quad name="box_label_left" size="260 30" anchor="left"/>
	<quad name="box_slot" size="200 34"/>
	<!-- Full-screen quads: the dim overlay of dialogs and pauses, and the backgrounds. -->
	<quad name="dim" atlas="ui" cell="dim" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_mainmenu" texture="bg_mainmenu" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_loading" texture="splash" size="1024 768" anchor="bottomleft" address="clamp"/>
	<!-- The loading bar: the fill's origin is its left edge, so "anim.std"'s bar fill grows it to the right from where
	     it is placed (260 units left of the bar's centre). -->
	<quad name="bar_back" atlas="ui" cell="bar_back"/>
	<quad name="bar_fill" atlas="ui" cell="bar_fill" anchor="left"/>
	<!-- Slider parts: the track ("object"="tracker"), the thumb ("object"="button") and the fill, whose origin is its
	     left edge: placed at the track's left end, the bar fill grows it from there to the thumb. -->
	<quad name="slider_track" atlas="ui" cell="slider_track"/>
	<quad name="slider_fill" atlas="ui" cell="slider_fill" anchor="left"/>
	<quad name="slider_thumb" atlas="ui" cell="slider_thumb"/>
	<!-- Buttons (2 x 2 looks). -->
	<quad name="btn_start" atlas="ui_buttons" cell="start"/>
	<quad name="btn_start_ce" atlas="ui_buttons" cell="start_ce"/>
	<quad name="btn_options" atlas="ui_buttons" cell="options"/>
	<quad name="btn_quit" atlas="ui_buttons" cell="quit"/>
	<quad name="btn_credits" atlas="ui_buttons" cell="credits"/>
	<quad name="btn_extra_content" atlas="ui_buttons" cell="extra_content"/>
	<quad name="btn_strategy" atlas="ui_buttons" cell="strategy"/>
	<quad name="btn_main_menu" atlas="ui_buttons" cell="main_menu"/>
	<quad name="btn_ok" atlas="ui_buttons" cell="ok"/>
	<quad name="btn_yes" atlas="ui_buttons" cell="yes"/>
	<quad name="btn_no" atlas="ui_buttons" cell="no"/>
	<quad name="btn_cancel" atlas="ui_buttons" cell="cancel"/>
	<quad name="btn_create" atlas="ui_buttons" cell="create"/>
	<quad name="btn_rename" atlas="ui_buttons" cell="rename"/>
	<quad name="btn_delete" atlas="ui_buttons" cell="delete"/>
	<quad name="btn_skip" atlas="ui_buttons" cell="skip"/>
	<quad name="btn_help" atlas="ui_buttons" cell="help"/>
	<quad name="btn_appstore" atlas="ui_buttons" cell="appstore"/>
	<quad name="btn_to_main_menu" atlas="ui_buttons" cell="to_main_menu"/>
	<quad name="btn_profile_select" atlas="ui_buttons" cell="profile_select"/>
	<quad name="btn_close" atlas="ui_buttons" cell="close"/>
	<quad name="btn_plus" atlas="ui_buttons" cell="plus"/>
	<quad name="btn_minus" atlas="ui_buttons" cell="minus"/>
	<!-- Check box and profile slot (4 x 2 looks). -->
	<quad name="checkbox" atlas="ui_checkbox" cell="checkbox"/>
	<quad name="user_slot" atlas="ui_checkbox" cell="slot"/>
	<!-- Logos of the logo forms. -->
	<quad name="logo_tallowick" texture="logo_tallowick" size="512 256" address="clamp"/>
	<quad name="logo_oxmere" texture="logo_oxmere" size="512 256" address="clamp"/>
	<quad name="logo_portal" texture="logo_portal" size="512 256" address="clamp"/>
	<!-- The movie player draws its frames on this quad (its texture comes from the movie). -->
	<quad name="movie_quad" size="640 480" address="clamp"/>
	<!-- The main menu's candle ("working", looping). -->
	<flipbook name="candle" texture="candle" size="64 128" grid="4 1" frames="4">
		<clip name="working" first="0" last="3" length="0.6" loop="true"/>
	</flipbook>
	<!-- Text boxes: untextured frames that give text objects their box (never drawn). -->
	<quad name="box_title" size="380 40"/>
	<quad name="box_message" size="380 110"/>
	<quad name="box_page" size="300 200"/>
	<quad name="box_edit" size="300 36"/>
	<quad name="box_loading" size="540 40"/>
	<!-- Hit areas for objects without a mesh of their own. -->
	<collision name="hit_button" polygon="-120 -28 120 -28 120 28 -120 28"/>
	<collision name="hit_small" polygon="-70 -22 70 -22 70 22 -70 22"/>
</gscene>
