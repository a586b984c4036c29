<?xml version="1.0" encoding="utf-8"?>
<!-- The game menus' windows and the bonus content: the in-game options, the credits, the need-help question, the
     bonus-content book with its tabs (history, outtakes, wallpapers, videos and music, concept art), the picture
     viewer's menu, the music list's line and the strategy guide with its page layouts. The art is the "bonus"
     meshes'; the strategy guide's picture frames take their textures from the page records. -->
<resources>
	<resource name="in_game_options" type="scene_resource">
		<geometry name="dim" model="ui.dim" local="1 0 0 0 1 0 0 0 1 0 0 20"/>
		<geometry name="window_options" model="ui.window_options" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 10">
			<add_motion name="appear" first="0" last="10" length="0.3"/>
			<add_motion name="disappear" first="10" last="0" length="0.3"/>
			<button name="to_main_menu" model="ui.btn_main_menu" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 105 -1"/>
			<button name="options" model="ui.btn_options" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 20 -1"/>
			<!-- The guide is a button like the two above it. -->
			<button name="strategy" model="ui.btn_strategy" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 -65 -1"/>
			<button name="close" model="ui.btn_close" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 -160 -1"/>
		</geometry>
	</resource>
	<resource name="credits_scene" type="scene_resource">
		<geometry name="dim" model="ui.dim" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 -900">
			<add_motion name="appear" first="0" last="10" length="0.3"/>
			<add_motion name="disappear" first="10" last="0" length="0.3"/>
		</geometry>
		<clip_rect name="frame" model="ui.window_users" local="1 0 0 0 1 0 0 0 1 512 384 -910">
			<object name="scroll" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 -245 -1">
				<add_motion name="movie_credits" first="130" last="140" length="8"/>
				<text name="line_0" model="ui.box_label" font_id="1" alignment="cc" text="Vesperhall" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				<text name="line_1" model="ui.box_label" font_id="1" alignment="cc" text="Story and code" local="1 0 0 0 1 0 0 0 1 0 -60 -1"/>
				<text name="line_2" model="ui.box_label" font_id="0" alignment="cc" text="The lodge's clockmaker" local="1 0 0 0 1 0 0 0 1 0 -120 -1"/>
				<text name="line_3" model="ui.box_label" font_id="1" alignment="cc" text="Pictures" local="1 0 0 0 1 0 0 0 1 0 -180 -1"/>
				<text name="line_4" model="ui.box_label" font_id="0" alignment="cc" text="Made by the demo tools" local="1 0 0 0 1 0 0 0 1 0 -240 -1"/>
				<text name="line_5" model="ui.box_label" font_id="1" alignment="cc" text="Music" local="1 0 0 0 1 0 0 0 1 0 -300 -1"/>
				<text name="line_6" model="ui.box_label" font_id="0" alignment="cc" text="Four short loops" local="1 0 0 0 1 0 0 0 1 0 -360 -1"/>
				<text name="line_7" model="ui.box_label" font_id="1" alignment="cc" text="Thanks" local="1 0 0 0 1 0 0 0 1 0 -420 -1"/>
				<text name="line_8" model="ui.box_label" font_id="0" alignment="cc" text="for playing" local="1 0 0 0 1 0 0 0 1 0 -480 -1"/>
			</object>
		</clip_rect>
	</resource>
	<resource name="select_level" type="scene_resource">
		<geometry name="dim" model="ui.dim" local="1 0 0 0 1 0 0 0 1 0 0 -1400"/>
		<geometry name="window_profile_small" model="ui.window_profile_small" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 -1410">
			<add_motion name="appear" first="0" last="10" length="0.3"/>
			<add_motion name="disappear" first="10" last="0" length="0.3"/>
			<text name="text_title" model="ui.box_title" font_id="1" alignment="cc" text_id="need_help_title" local="1 0 0 0 1 0 0 0 1 0 82 -1"/>
			<text name="text_window" model="ui.box_message" font_id="0" alignment="cc" text_id="need_help_text" local="1 0 0 0 1 0 0 0 1 0 10 -1"/>
			<button name="yes" model="ui.btn_yes" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 -85 -78 -1"/>
			<button name="no" model="ui.btn_no" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 85 -78 -1"/>
		</geometry>
	</resource>
	<resource name="extracontent_diary" type="scene_resource">
		<geometry name="dim" model="ui.dim" local="1 0 0 0 1 0 0 0 1 0 0 20"/>
		<geometry name="book" model="bonus.book" local="1 0 0 0 1 0 0 0 1 560 384 10"/>
		<text name="title" model="ui.box_title" font_id="1" alignment="cc" text_id="extracontent_title" local="1 0 0 0 1 0 0 0 1 560 655 -5"/>
		<button name="history" model="bonus.tab_history" collision="bonus.hit_tab" motion="anim.std" local="1 0 0 0 1 0 0 0 1 110 620 -5">
			<add_motion name="activate" first="20" last="30" length="0.2"/>
			<add_motion name="deactivate" first="30" last="20" length="0.2"/>
		</button>
		<button name="outtakes" model="bonus.tab_outtakes" collision="bonus.hit_tab" motion="anim.std" local="1 0 0 0 1 0 0 0 1 110 540 -5">
			<add_motion name="activate" first="20" last="30" length="0.2"/>
			<add_motion name="deactivate" first="30" last="20" length="0.2"/>
		</button>
		<button name="wallpapers" model="bonus.tab_wallpapers" collision="bonus.hit_tab" motion="anim.std" local="1 0 0 0 1 0 0 0 1 110 460 -5">
			<add_motion name="activate" first="20" last="30" length="0.2"/>
			<add_motion name="deactivate" first="30" last="20" length="0.2"/>
		</button>
		<button name="music" model="bonus.tab_music" collision="bonus.hit_tab" motion="anim.std" local="1 0 0 0 1 0 0 0 1 110 380 -5">
			<add_motion name="activate" first="20" last="30" length="0.2"/>
			<add_motion name="deactivate" first="30" last="20" length="0.2"/>
		</button>
		<button name="conceptart" model="bonus.tab_conceptart" collision="bonus.hit_tab" motion="anim.std" local="1 0 0 0 1 0 0 0 1 110 300 -5">
			<add_motion name="activate" first="20" last="30" length="0.2"/>
			<add_motion name="deactivate" first="30" last="20" length="0.2"/>
		</button>
		<button name="close" model="ui.btn_close" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 910 120 -5"/>
	</resource>
	<resource name="extracontent_history_scroll" type="scene_resource">
		<object name="scroll" local="1 0 0 0 1 0 0 0 1 560 120 -5">
			<text name="page" model="ui.box_label" font_id="1" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<button name="prev" model="ui.btn_minus" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 430 120 -5"/>
		<button name="next" model="ui.btn_plus" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 690 120 -5"/>
	</resource>
	<resource name="extracontent_history_text" type="scene_resource">
		<text name="text1" model="ui.box_page" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 370 420 -5"/>
		<text name="text2" model="ui.box_page" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 746 420 -5"/>
	</resource>
	<resource name="extracontent_outtakes_small" type="scene_resource">
		<geometry name="outtake_1" model="bonus.outtake_1_small" collision="bonus.hit_thumb" local="1 0 0 0 1 0 0 0 1 330 520 -5"/>
		<geometry name="outtake_2" model="bonus.outtake_2_small" collision="bonus.hit_thumb" local="1 0 0 0 1 0 0 0 1 560 520 -5"/>
	</resource>
	<resource name="extracontent_outtakes_big" type="scene_resource">
		<geometry name="outtake_2" model="bonus.outtake_2_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
		<geometry name="outtake_1" model="bonus.outtake_1_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
	</resource>
	<resource name="extracontent_wallpapers_small" type="scene_resource">
		<geometry name="wallpaper_hall" model="bonus.wallpaper_hall_small" collision="bonus.hit_thumb" local="1 0 0 0 1 0 0 0 1 330 520 -5"/>
		<geometry name="wallpaper_tower" model="bonus.wallpaper_tower_small" collision="bonus.hit_thumb" local="1 0 0 0 1 0 0 0 1 560 520 -5"/>
	</resource>
	<resource name="extracontent_wallpapers_big" type="scene_resource">
		<geometry name="wallpaper_tower" model="bonus.wallpaper_tower_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
		<geometry name="wallpaper_hall" model="bonus.wallpaper_hall_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
	</resource>
	<resource name="extracontent_conceptart_small" type="scene_resource">
		<geometry name="concept_1" model="bonus.concept_1_small" collision="bonus.hit_thumb" local="1 0 0 0 1 0 0 0 1 330 520 -5"/>
		<geometry name="concept_2" model="bonus.concept_2_small" collision="bonus.hit_thumb" local="1 0 0 0 1 0 0 0 1 560 520 -5"/>
		<geometry name="concept_3" model="bonus.concept_3_small" collision="bonus.hit_thumb" local="1 0 0 0 1 0 0 0 1 790 520 -5"/>
	</resource>
	<resource name="extracontent_conceptart_big" type="scene_resource">
		<geometry name="concept_3" model="bonus.concept_3_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
		<geometry name="concept_2" model="bonus.concept_2_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
		<geometry name="concept_1" model="bonus.concept_1_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
	</resource>
	<resource name="extracontent_preview" type="scene_resource">
		<geometry name="dim" model="ui.dim" local="1 0 0 0 1 0 0 0 1 0 0 20"/>
		<button name="prev" model="ui.btn_minus" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 300 120 -20"/>
		<text name="page" model="ui.box_label" font_id="1" alignment="cc" local="1 0 0 0 1 0 0 0 1 512 120 -20"/>
		<button name="next" model="ui.btn_plus" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 724 120 -20"/>
		<button name="set" model="bonus.btn_set_wallpaper" collision="bonus.hit_wide" local="1 0 0 0 1 0 0 0 1 512 60 -20"/>
		<button name="close" model="ui.btn_close" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 760 60 -20"/>
	</resource>
	<resource name="extracontent_video_small" type="scene_resource">
		<geometry name="intro" model="bonus.thumb_intro" collision="bonus.hit_movie" local="1 0 0 0 1 0 0 0 1 364 500 -5"/>
		<geometry name="ending" model="bonus.thumb_ending" collision="bonus.hit_movie" local="1 0 0 0 1 0 0 0 1 364 320 -5"/>
	</resource>
	<resource name="extracontent_tracklist" type="scene_resource">
		<object name="tracklist" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<playlist_entry name="entry_1" scene="tracklist_entry" track="track_hall" text_id="track_hall" local="1 0 0 0 1 0 0 0 1 780 540 -5"/>
			<playlist_entry name="entry_2" scene="tracklist_entry" track="track_garden" text_id="track_garden" local="1 0 0 0 1 0 0 0 1 780 470 -5"/>
			<playlist_entry name="entry_3" scene="tracklist_entry" track="track_tower" text_id="track_tower" local="1 0 0 0 1 0 0 0 1 780 400 -5"/>
			<playlist_entry name="entry_4" scene="tracklist_entry" track="track_ending" text_id="track_ending" local="1 0 0 0 1 0 0 0 1 780 330 -5"/>
		</object>
	</resource>
	<resource name="tracklist_entry" type="scene_resource">
		<object name="line" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<geometry name="selection" model="ui.box_slot" local="1 0 0 0 1 0 0 0 1 0 0 1"/>
			<text name="text" model="ui.box_label" font_id="0" alignment="lc" local="1 0 0 0 1 0 0 0 1 -10 0 -1"/>
			<button name="play" model="ui.btn_plus" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 -200 0 -1"/>
			<button name="stop" model="ui.btn_minus" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 -200 0 -2"/>
		</object>
	</resource>
	<resource name="extracontent_strategy" type="scene_resource">
		<geometry name="dim" model="ui.dim" local="1 0 0 0 1 0 0 0 1 0 0 20"/>
		<geometry name="book" model="bonus.guide_book" local="1 0 0 0 1 0 0 0 1 512 384 10"/>
		<text name="title" model="ui.box_title" font_id="1" alignment="cc" text_id="strategy_title" local="1 0 0 0 1 0 0 0 1 512 655 -5"/>
		<object name="page_left" local="1 0 0 0 1 0 0 0 1 300 400 -5"/>
		<object name="page_right" local="1 0 0 0 1 0 0 0 1 724 400 -5"/>
		<object name="scroll" local="1 0 0 0 1 0 0 0 1 512 110 -5">
			<text name="page" model="ui.box_label" font_id="1" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<button name="prev" model="ui.btn_minus" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 380 110 -5"/>
		<button name="next" model="ui.btn_plus" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 644 110 -5"/>
		<button name="home" model="bonus.btn_contents" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 200 110 -5"/>
		<button name="close" model="ui.btn_close" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 824 110 -5"/>
	</resource>
	<resource name="strategy_guide_page_home" type="scene_resource">
		<button name="chapter_1" model="bonus.chapter_1" collision="ui.hit_button" page="2" local="1 0 0 0 1 0 0 0 1 512 470 -5"/>
		<button name="chapter_2" model="bonus.chapter_2" collision="ui.hit_button" page="3" local="1 0 0 0 1 0 0 0 1 512 380 -5"/>
		<button name="chapter_3" model="bonus.chapter_3" collision="ui.hit_button" page="4" local="1 0 0 0 1 0 0 0 1 512 290 -5"/>
		<button name="chapter_4" model="bonus.chapter_4" collision="ui.hit_button" page="5" local="1 0 0 0 1 0 0 0 1 512 200 -5"/>
	</resource>
	<resource name="strategy_guide_page_text" type="scene_resource">
		<text name="text" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 120 -1"/>
	</resource>
	<resource name="strategy_guide_page_text_0" type="scene_resource">
		<text name="text" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
	</resource>
	<resource name="strategy_guide_page_picture_1_small" type="scene_resource">
		<geometry name="picture_1" model="bonus.guide_picture_small" collision="bonus.hit_picture" local="1 0 0 0 1 0 0 0 1 -80 -10 -2"/>
	</resource>
	<resource name="strategy_guide_page_picture_1_big" type="scene_resource">
		<geometry name="picture_1" model="bonus.guide_picture_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
	</resource>
	<resource name="strategy_guide_page_picture_2_small" type="scene_resource">
		<geometry name="picture_1" model="bonus.guide_picture_small" collision="bonus.hit_picture" local="1 0 0 0 1 0 0 0 1 -80 -10 -2"/>
		<geometry name="picture_2" model="bonus.guide_picture_small" collision="bonus.hit_picture" local="1 0 0 0 1 0 0 0 1 80 -10 -2"/>
	</resource>
	<resource name="strategy_guide_page_picture_2_big" type="scene_resource">
		<geometry name="picture_1" model="bonus.guide_picture_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
		<geometry name="picture_2" model="bonus.guide_picture_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
	</resource>
	<resource name="strategy_guide_page_picture_3_small" type="scene_resource">
		<geometry name="picture_1" model="bonus.guide_picture_small" collision="bonus.hit_picture" local="1 0 0 0 1 0 0 0 1 -80 -10 -2"/>
		<geometry name="picture_2" model="bonus.guide_picture_small" collision="bonus.hit_picture" local="1 0 0 0 1 0 0 0 1 80 -10 -2"/>
		<geometry name="picture_3" model="bonus.guide_picture_small" collision="bonus.hit_picture" local="1 0 0 0 1 0 0 0 1 -80 -125 -2"/>
	</resource>
	<resource name="strategy_guide_page_picture_3_big" type="scene_resource">
		<geometry name="picture_1" model="bonus.guide_picture_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
		<geometry name="picture_2" model="bonus.guide_picture_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
		<geometry name="picture_3" model="bonus.guide_picture_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
	</resource>
	<resource name="strategy_guide_page_picture_4_small" type="scene_resource">
		<geometry name="picture_1" model="bonus.guide_picture_small" collision="bonus.hit_picture" local="1 0 0 0 1 0 0 0 1 -80 -10 -2"/>
		<geometry name="picture_2" model="bonus.guide_picture_small" collision="bonus.hit_picture" local="1 0 0 0 1 0 0 0 1 80 -10 -2"/>
		<geometry name="picture_3" model="bonus.guide_picture_small" collision="bonus.hit_picture" local="1 0 0 0 1 0 0 0 1 -80 -125 -2"/>
		<geometry name="picture_4" model="bonus.guide_picture_small" collision="bonus.hit_picture" local="1 0 0 0 1 0 0 0 1 80 -125 -2"/>
	</resource>
	<resource name="strategy_guide_page_picture_4_big" type="scene_resource">
		<geometry name="picture_1" model="bonus.guide_picture_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
		<geometry name="picture_2" model="bonus.guide_picture_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
		<geometry name="picture_3" model="bonus.guide_picture_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
		<geometry name="picture_4" model="bonus.guide_picture_big" local="1 0 0 0 1 0 0 0 1 512 420 -10"/>
	</resource>
	<resource name="strategy_close" type="scene_resource">
		<geometry name="dim" model="ui.dim" local="1 0 0 0 1 0 0 0 1 0 0 20"/>
		<button name="close" model="ui.btn_close" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 760 60 -20"/>
	</resource>
</resources>
