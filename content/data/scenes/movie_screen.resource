<?xml version="1.0" encoding="utf-8"?>
<!-- The movie screen of the movie form: the player scaled from the 640 x 480 quad to the whole screen (screen
     units, y up), its subtitles in the main font 80 units above the bottom (clear of the skip button), and the skip
     button fading in (a push button: a plain geometry hears no click). The "shader" comes after the "model" (which
     sets "default"): with shaders the player then takes the movie shader. The movie form sets "video" and
     "subtitle" before it plays "movie_play". -->
<resources>
	<resource name="movie_screen" type="scene_resource">
		<movie_player name="movie" model="ui.movie_quad" shader="movie_shader" video="intro" subtitle="intro_subtitles" font_id="0" y="80"
			local="1.6 0 0 0 1.6 0 0 0 1 512 384 0">
			<animation name="movie_play"/>
		</movie_player>
		<button name="skip" model="ui.btn_skip" collision="ui.hit_button" motion="anim.std" local="1 0 0 0 1 0 0 0 1 920 50 -5">
			<add_motion name="show_skip" first="0" last="10" length="0.5" loop="0"/>
		</button>
	</resource>
</resources>
