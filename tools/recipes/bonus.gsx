<?xml version="1.0" encoding="utf-8"?>
<!-- The bonus content's meshes: the book of the bonus window and of the strategy guide, the tab, chapter and viewer
     buttons, and the pictures as thumbnails and at full size. A picture quad shows its whole texture, so a page can
     put any picture texture on it. -->
<gscene>
	<quad name="book" atlas="bonus" cell="book"/>
	<quad name="guide_book" atlas="bonus" cell="book" size="940 640"/>
	<quad name="picture_frame" atlas="bonus" cell="picture_frame"/>
	<!-- Buttons (2 x 2 looks). -->
	<quad name="tab_history" atlas="bonus_buttons" cell="tab_history"/>
	<quad name="tab_outtakes" atlas="bonus_buttons" cell="tab_outtakes"/>
	<quad name="tab_wallpapers" atlas="bonus_buttons" cell="tab_wallpapers"/>
	<quad name="tab_music" atlas="bonus_buttons" cell="tab_music"/>
	<quad name="tab_conceptart" atlas="bonus_buttons" cell="tab_conceptart"/>
	<quad name="chapter_1" atlas="bonus_buttons" cell="chapter_1"/>
	<quad name="chapter_2" atlas="bonus_buttons" cell="chapter_2"/>
	<quad name="chapter_3" atlas="bonus_buttons" cell="chapter_3"/>
	<quad name="chapter_4" atlas="bonus_buttons" cell="chapter_4"/>
	<quad name="btn_set_wallpaper" atlas="bonus_buttons" cell="set_wallpaper"/>
	<quad name="btn_contents" atlas="bonus_buttons" cell="contents"/>
	<!-- Thumbnails (200 x 150; the movies' 160 x 120) and full-size pictures (640 x 480). -->
	<quad name="concept_1_small" texture="concept_1" size="200 150" address="clamp"/>
	<quad name="concept_2_small" texture="concept_2" size="200 150" address="clamp"/>
	<quad name="concept_3_small" texture="concept_3" size="200 150" address="clamp"/>
	<quad name="concept_1_big" texture="concept_1" size="640 480" address="clamp"/>
	<quad name="concept_2_big" texture="concept_2" size="640 480" address="clamp"/>
	<quad name="concept_3_big" texture="concept_3" size="640 480" address="clamp"/>
	<quad name="outtake_1_small" texture="outtake_1" size="200 150" address="clamp"/>
	<quad name="outtake_2_small" texture="outtake_2" size="200 150" address="clamp"/>
	<quad name="outtake_1_big" texture="outtake_1" size="640 480" address="clamp"/>
	<quad name="outtake_2_big" texture="outtake_2" size="640 480" address="clamp"/>
	<quad name="wallpaper_hall_small" texture="preview_wallpaper_hall" size="200 150" address="clamp"/>
	<quad name="wallpaper_tower_small" texture="preview_wallpaper_tower" size="200 150" address="clamp"/>
	<quad name="wallpaper_hall_big" texture="preview_wallpaper_hall" size="640 480" address="clamp"/>
	<quad name="wallpaper_tower_big" texture="preview_wallpaper_tower" size="640 480" address="clamp"/>
	<quad name="thumb_intro" texture="thumb_intro" size="160 120" address="clamp"/>
	<quad name="thumb_ending" texture="thumb_ending" size="160 120" address="clamp"/>
	<!-- The strategy guide's picture frames: blank until the page gives them their texture. -->
	<quad name="guide_picture_small" texture="picture_blank" size="140 105" address="clamp"/>
	<quad name="guide_picture_big" texture="picture_blank" size="640 480" address="clamp"/>
	<!-- Hit areas of the tabs, the wallpaper button and the thumbnails. -->
	<collision name="hit_tab" polygon="-90 -24 90 -24 90 24 -90 24"/>
	<collision name="hit_wide" polygon="-100 -22 100 -22 100 22 -100 22"/>
	<collision name="hit_thumb" polygon="-100 -75 100 -75 100 75 -100 75"/>
	<collision name="hit_movie" polygon="-80 -60 80 -60 80 60 -80 60"/>
	<collision name="hit_picture" polygon="-70 -52 70 -52 70 52 -70 52"/>
</gscene>
